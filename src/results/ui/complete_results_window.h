// The complete-results window (frmResComp): the ten items of the current
// pupil's last series below the threshold at one level (the level the
// chooser handed over in NIVEAU_RES_COMP.txt), each first answer in green
// when right and in red when wrong. It reads its files once, when it opens,
// and disables the start window while it is open.
#pragma once

#include <QWidget>

namespace motavia::ui {

class Session;

// Shows the window, or brings it to the front unchanged when it is open.
void openCompleteResults(Session& session);

class CompleteResultsWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kName;  // "frmResComp"

    explicit CompleteResultsWindow(Session& session);

private:
    Session& m_session;
};

}  // namespace motavia::ui
