// What assistive technology (a screen reader such as Orca) is told about the
// program's windows. Qt gives a plain top-level widget the role of a "filler"
// with no name; the program's windows are plain widgets or tool windows, so a
// screen reader would not announce them as windows. installAccessibility()
// makes every top-level window of the program a window (or a dialog, for
// dialogs) named by its accessible name, else its title.
#pragma once

namespace motavia::ui {

// Once, after the application object exists and before the first window.
void installAccessibility();

}  // namespace motavia::ui
