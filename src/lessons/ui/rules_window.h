// The rules window (frmRègles): an index of the lesson pages as buttons, one
// line of text each, grouped as in the start window's "Règles" menu. A topic
// button shows its page in front (the window stays open behind it); a group
// heading does nothing. It is opened through showLessonPage(session, "frmRègles").
#pragma once

#include <QWidget>

namespace motavia::ui {

class Session;

class RulesWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kName;  // "frmRègles"

    explicit RulesWindow(Session& session);

private:
    Session& m_session;
};

}  // namespace motavia::ui
