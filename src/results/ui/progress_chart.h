// The progress chart of a pupil (frmGraphique): the scores of every series of
// the pupil's results file over time, one line per level played, with the
// threshold of SEUIL.txt as a dashed horizontal line. Clicking a level in the
// legend shows it alone. It reads the files once, when it opens, writes
// nothing, and leaves the other windows usable.
#pragma once

#include <QList>
#include <QWidget>

#include "results/ui/progress_chart_maker.h"

class QLabel;

namespace motavia::ui {

class Session;

// Shows the chart of `pupil` (a name of the current class), or brings it to
// the front when it is open; each pupil has a window of their own.
void openProgressChart(Session& session, const QString& pupil);

// Whether charts can be drawn: the chart module was found and loaded
// (looking for it the first time).
bool progressChartAvailable();

class ProgressChartWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kName;  // "frmGraphique"

    ProgressChartWindow(Session& session, const QString& pupil);

    // What the chart shows, read back from it (empty when the chart module is
    // missing).
    QList<ShownLine> shownLines() const;
    // The chart itself (`grfProgrès`); nullptr when the chart module is missing.
    QWidget* chartView() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_view = nullptr;
};

}  // namespace motavia::ui
