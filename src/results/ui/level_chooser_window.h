// The teacher's level chooser (ChoixNiveau): 88 level buttons that open the
// word-list editor of a level, or show or print the current pupil's complete
// results for it, as the three check marks of the start window's menus say at
// the moment of the click. It leaves the start window usable and stays open
// until "&Retour".
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "session/menu_state.h"

namespace motavia::ui {

class Session;

// Sets the three check marks for `use`, then shows the chooser, or brings it
// to the front when it is open (its line about the use keeps its first text).
void openLevelChooser(Session& session, session::ChooserUse use);

class LevelChooserWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kName;  // "ChoixNiveau"

    explicit LevelChooserWindow(Session& session);

private:
    void onLevel(const QString& code);
    void onReturn();
    void blink();

    Session& m_session;
    QLabel* m_title = nullptr;
    QPushButton* m_return = nullptr;
    bool m_odd = false;  // parity of the blink counter
};

}  // namespace motavia::ui
