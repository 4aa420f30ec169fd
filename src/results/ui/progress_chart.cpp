#include "results/ui/progress_chart.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTime>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/results_files.h"
#include "catalogue/status_text.h"
#include "catalogue/threshold.h"
#include "platform/ui/install_layout.h"
#include "platform/ui/look.h"
#include "results/progress.h"
#include "session/ui/session.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString ProgressChartWindow::kName = u"frmGraphique"_s;

namespace {

const QColor kLightGreen(128, 255, 128);
constexpr int kShortestSpanDays = 7;

// The chart module, looked for once (see platform/ui/install_layout.h).
// nullptr when it is not there or does not load; then the window says so
// instead of a chart.
ProgressChartMaker* chartMaker() { return loadedModule<ProgressChartMaker>(u"motavia_charts"_s); }

QDate qdate(const exercise::Date& d) { return QDate(d.year, d.month, d.day); }

// Where a series stands on the time axis: its day, and its place in the day.
qreal pointTime(const results::ChartPoint& p) {
    const QDateTime midnight(qdate(p.date), QTime(0, 0));
    return qreal(midnight.addMSecs(qint64(p.dayFraction * 86'400'000.0)).toMSecsSinceEpoch());
}

// The lines, the threshold and the time range of a pupil's results.
ChartContent chartContent(const QString& pupil, const results::PupilResults& results, int threshold) {
    ChartContent content;
    content.title = u"Les scores de "_s % pupil;
    content.threshold = threshold;
    content.thresholdName = u"Seuil (%1)"_s.arg(threshold);
    content.font = programFont(14);
    content.titleFont = programFont(20, true);

    QDate first;
    QDate last;
    for (const results::LevelSeries& series : results::progressSeries(results)) {
        ChartLine line;
        line.name = qs(series.code);
        line.toolTip = qs(catalogue::title(series.code).value_or(std::string()));
        line.points.reserve(static_cast<qsizetype>(series.points.size()));
        for (const results::ChartPoint& p : series.points) {
            line.points.append(QPointF(pointTime(p), p.score));
            const QDate day = qdate(p.date);
            if (!first.isValid() || day < first) first = day;
            if (!last.isValid() || day > last) last = day;
        }
        content.lines.append(line);
    }
    // Whole days, a margin on either side so that no point is cut by the
    // frame, and at least a week, so that the dates under the axis are days
    // apart rather than hours.
    if (!first.isValid()) first = last = QDate::currentDate();
    const qint64 margin = std::max<qint64>(1, first.daysTo(last) / 40);
    first = first.addDays(-margin);
    last = last.addDays(1 + margin);
    if (const qint64 missing = kShortestSpanDays - first.daysTo(last); missing > 0) {
        first = first.addDays(-(missing / 2));
        last = last.addDays(missing - missing / 2);
    }
    content.from = QDateTime(first, QTime(0, 0));
    content.to = QDateTime(last, QTime(0, 0));
    return content;
}

// What is said under the chart: lines that could not be read, or why the
// file could not be read at all; empty when all went well.
QString noteFor(const QString& pupil, const results::PupilResults& results) {
    if (results.refusal) return qs(*results.refusal);
    const auto checked = names::PupilName::of(pupil.toStdString());
    if (checked && textfile::unreadable(results.status))
        return qs(textfile::unreadableFile(catalogue::resultsFileName(*checked), results.status));
    if (results.unreadable == 1) return u"1 ligne illisible"_s;
    if (results.unreadable > 1) return u"%1 lignes illisibles"_s.arg(results.unreadable);
    return {};
}

}  // namespace

bool progressChartAvailable() { return QCoreApplication::instance() && chartMaker(); }

void openProgressChart(Session& session, const QString& pupil) {
    // One window per pupil, so that two pupils' charts can stand side by side.
    session.windows().showOrRaise(ProgressChartWindow::kName % u':' % pupil,
                                  [&session, &pupil] { return new ProgressChartWindow(session, pupil); });
}

ProgressChartWindow::ProgressChartWindow(Session& session, const QString& pupil)
    : QWidget(nullptr, Qt::Window) {
    prepareWindow(this, kName, u"Graphique de "_s % pupil % u"     "_s % session.currentClass(), kLightGreen);

    const results::PupilResults results =
        results::readPupilResults(pupil.toStdString(), session.state().folder());
    const int threshold = threshold::readThreshold(session.state().folder());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    if (ProgressChartMaker* maker = chartMaker()) {
        m_view = maker->makeView(chartContent(pupil, results, threshold), this);
        m_view->setObjectName(u"grfProgrès"_s);
        layout->addWidget(m_view, 1);
        QLabel* help = makeLabel(this, u"lblAide"_s,
                                 u"Clique sur un niveau de la légende pour le voir seul\u202F; clique encore "
                                 u"dessus pour revoir tous les niveaux."_s,
                                 QRect());
        help->setFont(programFont(14));
        help->setWordWrap(true);
        layout->addWidget(help);
    } else {
        QLabel* missing = makeLabel(this, u"lblErreur"_s,
                                    u"Le graphique ne peut pas être affiché\u202F: le module des graphiques "
                                    u"(motavia_charts) est introuvable à côté du programme."_s,
                                    QRect());
        missing->setFont(programFont(18, true));
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing, 1);
    }

    // The same series as a table, for a pupil or teacher who cannot read the
    // chart (a screen reader reads a table cell by cell).
    auto* table = new QTableWidget(static_cast<int>(results.series.size()), 3, this);
    table->setObjectName(u"grdSéries"_s);
    table->setAccessibleName(u"Séries de "_s % pupil);
    table->setHorizontalHeaderLabels({u"Date"_s, u"Niveau"_s, u"Score"_s});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->setFont(programFont(14));
    for (int row = 0; row < table->rowCount(); ++row) {
        const results::SeriesResult& s = results.series[static_cast<std::size_t>(row)];
        const exercise::Date d = s.date();
        table->setItem(row, 0, new QTableWidgetItem(QDate(d.year, d.month, d.day).toString(u"dd/MM/yyyy"_s)));
        table->setItem(row, 1, new QTableWidgetItem(qs(std::string(s.code()))));
        table->setItem(row, 2, new QTableWidgetItem(QString::number(s.score)));
    }
    table->resizeColumnsToContents();
    table->setVisible(!m_view);  // without the chart module, the table is all there is
    layout->insertWidget(0, table, 1);

    const QString note = noteFor(pupil, results);
    QLabel* unreadable = makeLabel(this, u"lblIllisibles"_s, note, QRect());
    unreadable->setFont(programFont(14, true));
    unreadable->setWordWrap(true);
    unreadable->setVisible(!note.isEmpty());
    layout->addWidget(unreadable);

    auto* bottom = new QHBoxLayout;
    if (m_view) {
        QPushButton* asTable =
            makeButton(this, u"cmdTableau"_s, u"&Tableau"_s,
                       u"Cliquez ici pour voir les mêmes séries dans un tableau."_s, QRect());
        asTable->setFont(programFont(16, true));
        asTable->setMinimumSize(140, 40);
        connect(asTable, &QPushButton::clicked, this, [this, table, asTable] {
            const bool showTable = !table->isVisible();
            table->setVisible(showTable);
            m_view->setVisible(!showTable);
            asTable->setText(showTable ? u"&Graphique"_s : u"&Tableau"_s);
        });
        bottom->addWidget(asTable);
    }
    bottom->addStretch(1);
    QPushButton* close = makeButton(this, u"cmdFermer"_s, u"&Fermer"_s, QString(), QRect());
    close->setFont(programFont(16, true));
    close->setMinimumSize(140, 40);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    resize(1000, 720);
    centreOnScreen(this);
}

QList<ShownLine> ProgressChartWindow::shownLines() const {
    ProgressChartMaker* maker = chartMaker();
    return maker && m_view ? maker->shownLines(m_view) : QList<ShownLine>{};
}

void ProgressChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace motavia::ui
