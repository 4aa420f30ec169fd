// Keeps track of the program's open windows by name, so that asking for a
// window that is already open brings it to the front instead of opening a
// second one, and so that the windows a dialog disables are enabled again
// whichever way the dialog goes (button, Escape, close box, deletion).
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <vector>

namespace motavia::ui {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // The open window known by `key`, or nullptr. A window that was closed
    // (hidden on its way to deletion) no longer counts.
    QWidget* find(const QString& key) const;

    // The window known by `key` while it exists, shown or not, or nullptr.
    QWidget* known(const QString& key) const { return m_windows.value(key).data(); }

    // Makes `window` known by `key` without showing it. The registry does not
    // own it; a window deleted elsewhere is forgotten.
    void add(const QString& key, QWidget* window);

    // Shows the window known by `key` and brings it to the front; when none is
    // open, `make()` makes it first (it may return nullptr, then nothing is
    // shown). Returns the window, or nullptr.
    template <typename Make>
    auto showOrRaise(const QString& key, Make make) -> decltype(make()) {
        using Window = std::remove_pointer_t<decltype(make())>;
        if (auto* open = qobject_cast<Window*>(find(key))) {
            bringToFront(open);
            return open;
        }
        Window* made = make();
        if (!made) return nullptr;
        add(key, made);
        bringToFront(made);
        return made;
    }

    // Shows a window and gives it the focus.
    static void bringToFront(QWidget* window);

    // The way out of a dialog: hidden at once (which gives back what it
    // held), deleted when control is back in the event loop.
    static void dismiss(QWidget* dialog);

    // Disables `owners` while `dialog` is open. They are enabled again when the
    // dialog is hidden, closed or deleted, whichever comes first; an owner held
    // by two dialogs comes back when both are gone.
    void holdWhileOpen(QWidget* dialog, const std::vector<QWidget*>& owners);

    // Deletes every window the registry knows, except `keep` (the program's
    // end: the start window takes its windows with it).
    void closeAll(const QWidget* keep = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release(QObject* dialog);

    QHash<QString, QPointer<QWidget>> m_windows;
    // What each open dialog holds, and how many dialogs hold each owner.
    QHash<QObject*, std::vector<QPointer<QWidget>>> m_held;
    QHash<QObject*, int> m_holds;
    QSet<QObject*> m_watched;
};

}  // namespace motavia::ui
