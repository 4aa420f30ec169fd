// The second page (levels 11 to 20) and the level pages of the groups that
// have sub-levels. Pages only navigate: they show the pupil, the class, the
// mode and a title pane beside each button, read once when the page opens.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "start/ui/page_parts.h"

namespace motavia::ui {

class Session;

// Shows the second page, or brings it to the front when it is open.
void showSecondPage(Session& session);
// The same for the level page of a group with sub-levels (12, 13 ...).
void showLevelPage(Session& session, int group);

// What the two kinds of page have in common: a fixed window without a close
// box, the blinking title, the pupil, class and mode labels, and rows of
// level buttons each followed by its title pane.
class PageWindow : public QWidget {
    Q_OBJECT
public:
protected:
    PageWindow(Session& session, const QString& name, const QString& caption, const QColor& background,
               bool blinkingFrames, int blinkInterval);

    // Adds a level button with its title pane on row `row` (0 = first row).
    QPushButton* addRow(int row, int top, const QString& buttonName, const QString& caption,
                        const QString& paneName, const QString& paneFile);

    Session& m_session;
    QLabel* m_mode;

private:
    std::unique_ptr<TitleBlock> m_title;
    QTimer* m_blinkTimer;
};

class SecondPage : public PageWindow {
    Q_OBJECT
public:
    explicit SecondPage(Session& session);
};

class LevelPage : public PageWindow {
    Q_OBJECT
public:
    LevelPage(Session& session, int group);
    int group() const { return m_group; }

private:
    int m_group;
};

}  // namespace motavia::ui
