// The two short windows shown at the end of a series: frmBravo for a score
// of 90 or more, frmFin otherwise. Each is a single window shared by every
// exercise window; the exercise window that finished a series shows it for
// a few seconds and then closes it.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

#include "platform/ui/window_registry.h"

namespace motavia::ui {

class ShapeFrame;

// White window in which six nested frames appear one after the other, from
// the outermost inwards, one every 0.2 s, then "Bravo !".
class BravoWindow : public QWidget {
    Q_OBJECT
public:
    BravoWindow();

    // Starts the window from the beginning: everything hidden, the animation
    // at step 0, the clip played when sounds are on.
    void load(bool soundsOn);

private:
    void onTick();

    std::array<ShapeFrame*, 6> m_frames{};
    QLabel* m_label;
    QTimer* m_timer;
    int m_counter = 0;
};

// Small green window with "Fin" in red on white.
class EndWindow : public QWidget {
    Q_OBJECT
public:
    EndWindow();

    // Plays the clip when sounds are on.
    void load(bool soundsOn);

private:
    QLabel* m_label;
};

// The feedback windows are known to the window registry by their names
// ("frmBravo", "frmFin"): one of each at most.

// Shows the Bravo window. When it is not on screen it opens afresh, with its
// animation and sound from the beginning; when it already is, it is only
// brought to the front. Returns the window on screen.
QWidget* showBravo(WindowRegistry& windows, bool soundsOn);
// Closes the Bravo window if it is open.
void closeBravo(WindowRegistry& windows);
// The same for the end window.
QWidget* showEnd(WindowRegistry& windows, bool soundsOn);
void closeEnd(WindowRegistry& windows);
// Closes `window` if it is the feedback window on screen; a window that
// has been closed since (and perhaps opened again for another exercise
// window) is left alone.
void closeFeedback(WindowRegistry& windows, QWidget* window);

// The window on screen, or nullptr.
QWidget* bravoWindow(const WindowRegistry& windows);
QWidget* endWindow(const WindowRegistry& windows);

}  // namespace motavia::ui
