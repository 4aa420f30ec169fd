#include "platform/ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QWidget>

namespace motavia::ui {

namespace {

class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? widget()->windowTitle().trimmed() : name;
        }
        return QAccessibleWidget::text(t);
    }
};

// The program's own top-level windows, and its announcers (notifications);
// menus, tool tips and pop-ups keep what Qt gives them, and so does the main
// window.
QAccessibleInterface* windowFactory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || qobject_cast<QMenu*>(widget) || qobject_cast<QMainWindow*>(widget))
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return nullptr;
    return new WindowAccessible(widget,
                                qobject_cast<QDialog*>(widget) ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

Announcer::Announcer(QWidget* parent, const QString& objectName) : QWidget(parent) {
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::say(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace motavia::ui
