// What assistive technology (a screen reader such as Orca) is told about the
// program's windows. Qt gives a plain top-level widget the role of a "filler"
// with no name; the program's windows are plain widgets or tool windows, so a
// screen reader would not announce them as windows. installAccessibility()
// makes every top-level window of the program a window (or a dialog, for
// dialogs) named by its accessible name, else its title.
#pragma once

#include <QWidget>

namespace motavia::ui {

// Once, after the application object exists and before the first window.
void installAccessibility();

// A status message for screen readers, never seen on screen: a control of no
// size that assistive technology knows as a notification, whose text a
// screen reader reads out each time the control is shown. Qt 6.4 has no
// announcement of its own, and a changed name or description reaches a
// screen reader in a shape it cannot read; a notification coming on screen
// is read at once, wherever the focus is.
class Announcer : public QWidget {
    Q_OBJECT
public:
    Announcer(QWidget* parent, const QString& objectName);
    // Says `text`: the notification takes it as its name and comes on
    // screen again.
    void say(const QString& text);
    QString said() const { return accessibleName(); }
};

}  // namespace motavia::ui
