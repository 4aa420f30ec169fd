// The lesson pages (frmAcc...): one window class for all of them, built from
// the page's row of the lesson table, showing what lessons::PageState says
// the page shows after its load step and after each click. Every opener (the
// "Règles" menu, the rules window, the exercise windows' "&Aide") goes through
// showLessonPage().
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "lessons/lesson_pages.h"

class QLabel;
class QPushButton;

namespace motavia::ui {

class RtfView;
class Session;

// Shows the lesson page called `name` ("frmAccGenDet"...), or the rules window
// for "frmRègles". A page that is open comes to the front as it is; otherwise
// it is made in its start view (reading the extended-lists check mark now) and
// shown, after closing frmAccNombNom8 for the pages whose load step closes it.
// No window is disabled. An unknown name shows nothing.
void showLessonPage(Session& session, const QString& name);


class LessonPage : public QWidget {
    Q_OBJECT
public:
    // Makes the page in its start view; the caller shows it.
    LessonPage(Session& session, const lessons::Page& page);

    const lessons::PageState& state() const { return m_state; }

private:
    void click(const std::string& button);
    // Shows the state: visibility, texts, colours and places, and the file
    // of each box whose file changed.
    void showState();

    struct LabelView {
        std::string name;
        QLabel* label;
    };
    struct BoxView {
        std::string name;
        RtfView* view;
        std::string file;  // the file the box was last loaded with ("" when none)
    };
    struct ButtonView {
        std::string name;
        QPushButton* button;
    };
    struct ShapeView {
        std::string name;
        QWidget* widget;
    };

    Session& m_session;
    lessons::PageState m_state;
    std::vector<LabelView> m_labels;
    std::vector<BoxView> m_boxes;
    std::vector<ButtonView> m_buttons;
    std::vector<ShapeView> m_shapes;
};

}  // namespace motavia::ui
