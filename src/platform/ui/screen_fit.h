// Windows that fit their screen. The program's windows are laid out in
// pixels at 96 dpi; with large text (a higher dpi) or a scale factor, a
// window can grow taller than a small laptop screen. fitToScreen shrinks such
// a window's content as a whole (positions, sizes, fonts, title panes), by the
// one factor that makes it fit the screen's free area with its title bar, so
// that it keeps its proportions; a window that fits is left as it is.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace motavia::ui {

// Room kept around a window whose frame is not known yet (not shown): a
// title bar above, a thin border on the other sides. A frameless window
// keeps none.
QMargins assumedFrame(const QWidget* window);

// The content scale of the window `widget` is in: below 1 for a window shrunk
// to fit its screen, 1 otherwise.
qreal contentScale(const QWidget* widget);

// A length or a place of the window's design (its pixels at 96 dpi), at the
// content scale of the window `widget` is in. Code that places or sizes a
// control after the window was fitted goes through these.
int scaled(const QWidget* widget, int length);
QRect scaled(const QWidget* widget, const QRect& design);

// The factor by which content of size `needed`, in a frame of `frame`, must
// shrink to fit `room` (at most 1).
qreal fitFactor(QSize needed, const QMargins& frame, QSize room);

// Shrinks the window's content, once, when the window with its frame does not
// fit the free area of its screen, and bounds a resizable window to that area.
// Called by centreOnScreen, which every window uses once it has its size.
void fitToScreen(QWidget* window);

}  // namespace motavia::ui
