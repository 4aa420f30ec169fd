#include "platform/ui/window_registry.h"

#include <QEvent>

namespace motavia::ui {

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    // Owners outlive a registry that goes first (tests): give them back.
    const QList<QObject*> dialogs = m_held.keys();
    for (QObject* dialog : dialogs) release(dialog);
}

QWidget* WindowRegistry::find(const QString& key) const {
    const QPointer<QWidget> window = m_windows.value(key);
    return window && window->isVisible() ? window.data() : nullptr;
}

void WindowRegistry::add(const QString& key, QWidget* window) { m_windows.insert(key, window); }

void WindowRegistry::bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowRegistry::dismiss(QWidget* dialog) {
    dialog->hide();
    dialog->deleteLater();
}

void WindowRegistry::holdWhileOpen(QWidget* dialog, const std::vector<QWidget*>& owners) {
    std::vector<QPointer<QWidget>>& held = m_held[dialog];
    for (QWidget* owner : owners) {
        if (!owner) continue;
        held.emplace_back(owner);
        ++m_holds[owner];
        owner->setEnabled(false);
        // An owner deleted while held is forgotten (its address may be reused).
        if (!m_watched.contains(owner)) {
            m_watched.insert(owner);
            connect(owner, &QObject::destroyed, this, [this, owner] {
                m_holds.remove(owner);
                m_watched.remove(owner);
            });
        }
    }
    dialog->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, [this, dialog] { release(dialog); });
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && m_held.contains(watched)) release(watched);
    return QObject::eventFilter(watched, event);
}

void WindowRegistry::release(QObject* dialog) {
    const auto found = m_held.find(dialog);
    if (found == m_held.end()) return;
    const std::vector<QPointer<QWidget>> owners = std::move(found.value());
    m_held.erase(found);
    for (const QPointer<QWidget>& owner : owners) {
        if (!owner) continue;
        const auto count = m_holds.find(owner.data());
        if (count == m_holds.end()) continue;
        if (--count.value() > 0) continue;
        m_holds.erase(count);
        owner->setEnabled(true);
    }
}

void WindowRegistry::closeAll(const QWidget* keep) {
    const QList<QPointer<QWidget>> windows = m_windows.values();
    m_windows.clear();
    for (const QPointer<QWidget>& window : windows)
        if (window && window.data() != keep) delete window.data();
}

}  // namespace motavia::ui
