// Pieces shared by the start window and the level pages: the blinking title
// block, the pupil, class and mode labels, and the level buttons.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/ui/look.h"

namespace motavia::ui {

// The program title " MOTAVIA " in its frames. Shape4 and Shape5 exist only
// where they blink with the title (start window, second page).
class TitleBlock {
public:
    TitleBlock(QWidget* parent, int x, int y, bool blinkingFrames);

    QLabel* title() const { return m_title; }
    // One blink step: the counter only matters by its parity, so it is kept as
    // a parity and never overflows.
    void step();

private:
    QLabel* m_title;
    ShapeFrame* m_shape1;
    ShapeFrame* m_shape4 = nullptr;
    ShapeFrame* m_shape5 = nullptr;
    bool m_odd = false;
    bool m_blinkingFrames;
};

// The pupil and class labels, with their tool tips.
struct PupilLabels {
    QLabel* pupil;
    QLabel* cls;
};
PupilLabels makePupilLabels(QWidget* parent, int x, int y, int width);

// The mode label: "GN Départ visible" on cyan or "GN Départ effacé" on red.
QLabel* makeModeLabel(QWidget* parent, const QRect& geometry);
void showMode(QLabel* modeLabel, bool erased);

// A level button (18 point, tool tip) named `name`.
QPushButton* makeLevelButton(QWidget* parent, const QString& name, const QRect& geometry);

}  // namespace motavia::ui
