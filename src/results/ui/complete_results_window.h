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

// Shows the window for `pupil` (a pupil of the current class) instead of the
// current pupil, without changing the session; the level is still the one
// handed over in NIVEAU_RES_COMP.txt. A complete-results window already open
// is closed first, so that the window always shows what was last asked for.
void openCompleteResults(Session& session, const QString& pupil);

class CompleteResultsWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kName;  // "frmResComp"

    // The current pupil's complete results.
    explicit CompleteResultsWindow(Session& session);
    // Those of `pupil`.
    CompleteResultsWindow(Session& session, const QString& pupil);

private:
    Session& m_session;
};

}  // namespace motavia::ui
