#include <QAbstractItemModel>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/results_record.h"
#include "results/progress.h"
#include "results/ui/class_table.h"
#include "results/ui/complete_results_window.h"
#include "results/ui/progress_chart.h"
#include "session/ui/session.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::WorkingFolder;
using Lines = std::vector<std::string>;

const QString kTable = u"frmTableauClasse"_s;
const QString kChart = u"frmGraphique"_s;
const QString kComplete = u"frmResComp"_s;

std::string line(std::string_view code, int score, exercise::Date date) {
    return resultsline::format(code, score, date);
}

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// The fixture class "CM1 B" (threshold 90): Anne has no results file, Bruno
// two lines that do not read, "Chloé; M." two series of level 3, and the
// register holds an empty line and a name that may not name a file.
struct ProgressWindows : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    // Stands for the start window: the class table disables it while open.
    std::unique_ptr<QWidget> start = std::make_unique<QWidget>();

    void SetUp() override {
        write("ELEVESCM1 B.txt", {"Anne", "Bruno", "", "Chloé; M.", "NUL"});
        write("Bruno.txt",
              {line("23", 45, {3, 10, 2023}), "   23        4x5         04/10/2023",
               line("1", 100, {5, 10, 2023}), "ligne écrite à la main", line("3", 95, {6, 10, 2023})});
        write("Chloé; M..txt",
              {line("3", 60, {2, 10, 2023}), line("23", 90, {3, 10, 2023}), line("3", 85, {9, 10, 2023})});
        write("NUL.txt", {line("4", 50, {1, 10, 2023})});
        write("SEUIL.txt", {"90"});
        session = std::make_unique<Session>();
        start->setObjectName(Session::kStartWindow);
        session->windows().add(Session::kStartWindow, start.get());
        start->show();
        session->change([](session::SessionState& s) {
            s.classChosen("CM1 B");
            s.pupilChosen("Bruno");
        });
    }
    void TearDown() override {
        setSaveFileAsker(nullptr);
        for (const QString& name : {kTable, kChart, kComplete})
            while (QWidget* w = openWindow(name)) delete w;
        session.reset();
        start.reset();
    }
    static void write(std::string_view name, const Lines& lines) {
        ASSERT_EQ(textfile::writeLines(textfile::pathOf(name), lines), textfile::Status::Ok);
    }

    QWidget* openTable() {
        openClassTable(*session);
        return openWindow(kTable);
    }
    static QTableView* grid(QWidget* table) { return child<QTableView>(table, u"grdClasse"_s); }
    static QStringList column(QTableView* view, int c) {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            texts << view->model()->index(r, c).data().toString();
        return texts;
    }
    static QVariant cell(QTableView* view, int r, int c, int role = Qt::DisplayRole) {
        return view->model()->index(r, c).data(role);
    }
    static void clickCell(QTableView* view, int r, int c) {
        const QModelIndex index = view->model()->index(r, c);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static void clickHeading(QTableView* view, int c) {
        QHeaderView* header = view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, 5));
    }
};

TEST_F(ProgressWindows, TableHoldsEachPupilsLastScoreColouredAgainstTheThreshold) {
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(start->isEnabled());
    QTableView* view = grid(w);
    QAbstractItemModel* model = view->model();

    // Pupils in register order, the empty line left out; levels in catalogue
    // order, each erased-phrase level after its visible one.
    EXPECT_EQ(column(view, 0), (QStringList{u"Anne"_s, u"Bruno"_s, u"Chloé; M."_s, u"NUL"_s}));
    ASSERT_EQ(model->columnCount(), 4);
    QStringList headings;
    for (int c = 0; c < 4; ++c) headings << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{u"Élève"_s, u"1"_s, u"3"_s, u"23"_s}));
    EXPECT_FALSE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());  // the title

    const struct {
        int row, column;
        QString text;
        QColor background;  // invalid: an empty cell
    } cells[] = {
        {0, 1, QString(), QColor()},  // Anne: no results
        {0, 2, QString(), QColor()},
        {1, 1, u"100"_s, rgb(67, 160, 71)},  // full green
        {1, 2, u"95"_s, QColor()},           // green, checked below
        {1, 3, u"45"_s, QColor()},           // red, checked below
        {2, 1, QString(), QColor()},
        {2, 2, u"85"_s, QColor()},            // the later of Chloé's two series of level 3
        {2, 3, u"90"_s, rgb(174, 213, 129)},  // at the threshold: light green
        {3, 2, QString(), QColor()},          // NUL: refused, nothing read
    };
    for (const auto& c : cells) {
        EXPECT_EQ(cell(view, c.row, c.column).toString(), c.text) << c.row << "," << c.column;
        const QVariant back = cell(view, c.row, c.column, Qt::BackgroundRole);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(back.isValid()) << c.row << "," << c.column;
        }
        if (c.background.isValid()) {
            EXPECT_EQ(back.value<QColor>(), c.background) << c.row << "," << c.column;
        }
    }
    // Below the threshold red outweighs green; at or above it green does.
    const auto colour = [&](int r, int c) { return cell(view, r, c, Qt::BackgroundRole).value<QColor>(); };
    EXPECT_GT(colour(1, 3).red(), colour(1, 3).green());
    EXPECT_GT(colour(2, 2).red(), colour(2, 2).green());
    EXPECT_GT(colour(1, 2).green(), colour(1, 2).red());

    EXPECT_TRUE(cell(view, 2, 2, Qt::ToolTipRole).toString().contains(u"09/10/2023"_s));
    EXPECT_TRUE(cell(view, 2, 2, Qt::ToolTipRole).toString().contains(u"2 séries"_s));
    EXPECT_FALSE(cell(view, 3, 0, Qt::ToolTipRole).toString().isEmpty());  // why NUL reads nothing

    auto* unreadable = child<QLabel>(w, u"lblIllisibles"_s);
    EXPECT_FALSE(unreadable->isHidden());
    EXPECT_EQ(str(unreadable->text()), "2 lignes illisibles");

    child<QPushButton>(w, u"cmdFermer"_s)->click();
    EXPECT_EQ(openWindow(kTable), nullptr);
    EXPECT_TRUE(start->isEnabled());
}

// The legend names the colours the cells actually take: red to orange below
// the threshold, light to dark green at or above it.
TEST_F(ProgressWindows, TheLegendNamesTheColoursTheCellsTake) {
    QWidget* table = openTable();
    ASSERT_NE(table, nullptr);
    const std::string legend = str(child<QLabel>(table, u"lblLégende"_s)->text());
    for (const char* colour : {"rouge", "orange", "vert clair", "vert foncé"})
        EXPECT_NE(legend.find(colour), std::string::npos) << colour;
    const results::Rgb low = results::scoreColour(89, 90);
    const results::Rgb high = results::scoreColour(100, 90);
    EXPECT_GT(low.green, 150);  // orange next to the threshold
    EXPECT_LT(high.red, 100);   // a dark green at 100
}

TEST_F(ProgressWindows, TableWithoutUnreadableLinesSaysNothingUnderIt) {
    write("Bruno.txt", {line("3", 95, {6, 10, 2023})});
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(child<QLabel>(w, u"lblIllisibles"_s)->isHidden());
}

// Two pupils of one name in two classes share one results file: the table
// says so, since the series it shows are the other child's too.
TEST_F(ProgressWindows, TableSaysWhenAPupilOfAnotherClassSharesAResultsFile) {
    write("CLASSES.txt", {"CE1", "CM1 B"});
    write("ELEVESCE1.txt", {"Bruno", "Zoé"});
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    auto* note = child<QLabel>(w, u"lblIllisibles"_s);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(str(note->text()),
              "2 lignes illisibles\nAttention\u202F: un élève d'une autre classe porte le même nom, et les "
              "résultats "
              "sont enregistrés sous le nom de l'élève seul\u202F: «\u202FBruno\u202F» (CE1). Les séries "
              "montrées ici sont "
              "aussi les leurs.");
}

TEST_F(ProgressWindows, HeadingsSortTheRowsAndGiveBackTheRegisterOrder) {
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    QTableView* view = grid(w);
    const QStringList registerOrder{u"Anne"_s, u"Bruno"_s, u"Chloé; M."_s, u"NUL"_s};

    clickHeading(view, 2);  // level 3, lowest first; pupils without a score last, in register order
    EXPECT_EQ(column(view, 0), (QStringList{u"Chloé; M."_s, u"Bruno"_s, u"Anne"_s, u"NUL"_s}));
    EXPECT_EQ(column(view, 2), (QStringList{u"85"_s, u"95"_s, QString(), QString()}));
    clickHeading(view, 2);  // highest first
    EXPECT_EQ(column(view, 0), (QStringList{u"Bruno"_s, u"Chloé; M."_s, u"Anne"_s, u"NUL"_s}));
    clickHeading(view, 2);  // the third click gives the register's order back
    EXPECT_EQ(column(view, 0), registerOrder);

    clickHeading(view, 0);
    clickHeading(view, 0);  // names, Z to A
    EXPECT_EQ(column(view, 0), (QStringList{u"NUL"_s, u"Chloé; M."_s, u"Bruno"_s, u"Anne"_s}));
    // A click after sorting still reaches the pupil shown on that line.
    clickCell(view, 1, 0);
    QWidget* chart = openWindow(kChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->windowTitle().contains(u"Chloé; M."_s));
}

// The header is measured on a few headings only: it must still be as tall as
// the toolkit's own header, which measures every heading, sorted or not.
TEST_F(ProgressWindows, HeadingsAreShownWhole) {
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    QTableView* view = grid(w);
    for (const int sorted : {-1, 0, 7}) {
        view->sortByColumn(sorted, Qt::DescendingOrder);
        QHeaderView every(Qt::Horizontal);
        every.setFont(view->horizontalHeader()->font());
        every.setModel(view->model());
        every.setSortIndicatorShown(true);
        every.setSortIndicator(sorted, Qt::DescendingOrder);
        EXPECT_GE(view->horizontalHeader()->sizeHint().height(), every.sizeHint().height()) << sorted;
        EXPECT_GE(view->horizontalHeader()->height(), every.sizeHint().height()) << sorted;
    }
}

TEST_F(ProgressWindows, AScoreOpensThatPupilsCompleteResultsWhenThereAreSome) {
    // Chloé's last series of level 3 was below the threshold: its items are kept.
    std::array<exercise::CompleteEntry, exercise::kSeriesLength> items;
    for (auto& item : items) item = {"une amie", "des amies", "des amies"};
    write("Chloé; M. NIVEAU 3.txt", exercise::completeResultsLines(line("3", 85, {9, 10, 2023}), items));
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    QTableView* view = grid(w);

    clickCell(view, 1, 1);  // Bruno's 100 at level 1: nothing kept, nothing happens
    EXPECT_EQ(openWindow(kComplete), nullptr);
    EXPECT_FALSE(textfile::exists(textfile::pathOf("NIVEAU_RES_COMP.txt")));

    // A complete-results window already open (the current pupil's) gives way.
    openCompleteResults(*session);
    ASSERT_NE(openWindow(kComplete), nullptr);

    EXPECT_TRUE(cell(view, 2, 2, Qt::ToolTipRole).toString().contains(u"résultats complets"_s));
    clickCell(view, 2, 2);
    QWidget* complete = openWindow(kComplete);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(textfile::readLines(textfile::pathOf("NIVEAU_RES_COMP.txt")).lines, Lines{"3"});
    EXPECT_EQ(str(child<QLabel>(complete, u"lblNomElève"_s)->text()), "Chloé; M.");
    EXPECT_EQ(str(child<QLabel>(complete, u"lblRés(0)"_s)->text()), "une amie");
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        open += top->objectName() == kComplete && top->isVisible();
    EXPECT_EQ(open, 1);
    // The session's pupil is left as it was.
    EXPECT_EQ(session->state().currentPupil(), "Bruno");

    // Closing both windows gives the start window back.
    complete->close();
    child<QPushButton>(w, u"cmdFermer"_s)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(ProgressWindows, ExportWritesEverySeriesThroughTheFileDialog) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QString proposed;
    QString answer = elsewhere.filePath(u"classe.csv"_s);
    setSaveFileAsker([&](QWidget*, const QString&, const QString& file, const QString&) {
        proposed = file;
        return answer;
    });
    QWidget* w = openTable();
    ASSERT_NE(w, nullptr);
    child<QPushButton>(w, u"cmdExporter"_s)->click();

    EXPECT_TRUE(proposed.endsWith(u"/Résultats CM1 B.csv"_s)) << str(proposed);
    EXPECT_FALSE(proposed.startsWith(folder.path()));
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "Classe;\xC3\x89l\xC3\xA8ve;Niveau;Score;Date\r\n"
                                         "CM1 B;Bruno;23;45;2023-10-03\r\n"
                                         "CM1 B;Bruno;1;100;2023-10-05\r\n"
                                         "CM1 B;Bruno;3;95;2023-10-06\r\n"
                                         "CM1 B;\"Chlo\xC3\xA9; M.\";3;60;2023-10-02\r\n"
                                         "CM1 B;\"Chlo\xC3\xA9; M.\";23;90;2023-10-03\r\n"
                                         "CM1 B;\"Chlo\xC3\xA9; M.\";3;85;2023-10-09\r\n"));
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].kind, messages::Kind::Information);
    // Nothing but the temporary file's rename: no other file beside it.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{u"classe.csv"_s});
    // Nor anything new in the working folder.
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Files).join(u' ').contains(u".csv"_s));

    // A name without an extension gets ".csv".
    answer = elsewhere.filePath(u"sans extension"_s);
    child<QPushButton>(w, u"cmdExporter"_s)->click();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(u"sans extension.csv"_s)));

    // Cancelled: nothing written, nothing said.
    answer.clear();
    folder.messages.clear();
    child<QPushButton>(w, u"cmdExporter"_s)->click();
    EXPECT_TRUE(folder.messages.empty());

    // A folder that cannot be written: an error, no crash.
    answer = elsewhere.filePath(u"pas de dossier/classe.csv"_s);
    child<QPushButton>(w, u"cmdExporter"_s)->click();
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(folder.messages[0].kind, messages::Kind::Error);
}

TEST_F(ProgressWindows, TheExportIsNeverProposedInsideTheWorkingFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = u"Résultats CM1.csv"_s;
    EXPECT_EQ(proposedExportFile(u"CM1"_s, folder.path().toStdString()), QDir(documents).filePath(name));
    // Working in the documents folder, or in the home folder above it.
    EXPECT_EQ(proposedExportFile(u"CM1"_s, documents.toStdString()), QDir(QDir::homePath()).filePath(name));
    EXPECT_EQ(proposedExportFile(u"CM1"_s, QDir::homePath().toStdString()),
              QDir(QDir::rootPath()).filePath(name));
}

// ---------------------------------------------------------------------------

QGraphicsView* chartView(QWidget* chart) {
    auto* view = qobject_cast<QGraphicsView*>(child<QWidget>(chart, u"grfProgrès"_s));
    EXPECT_NE(view, nullptr);
    return view;
}

// Clicks the legend entry whose text is `text`.
void clickLegend(QGraphicsView* view, const QString& text) {
    QApplication::processEvents();  // the legend is laid out once shown
    for (QGraphicsItem* item : view->scene()->items()) {
        if (item->type() != QGraphicsTextItem::Type) continue;
        auto* label = static_cast<QGraphicsTextItem*>(item);
        if (label->toPlainText() != text || !label->isVisible()) continue;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(label->sceneBoundingRect().center()));
        return;
    }
    ADD_FAILURE() << "no legend entry " << text.toStdString();
}

TEST_F(ProgressWindows, ChartHasOneLinePerLevelAndTheThreshold) {
    ASSERT_TRUE(progressChartAvailable());
    openProgressChart(*session, u"Chloé; M."_s);
    auto* chart = qobject_cast<ProgressChartWindow*>(openWindow(kChart));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(str(chart->windowTitle()), "Graphique de Chloé; M.     CM1 B");

    const QList<ShownLine> lines = chart->shownLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(str(lines[0].name), "3");
    EXPECT_EQ(lines[0].points, 2);
    EXPECT_EQ(str(lines[1].name), "23");
    EXPECT_EQ(lines[1].points, 1);
    EXPECT_TRUE(lines[2].threshold);
    EXPECT_EQ(str(lines[2].name), "Seuil (90)");
    EXPECT_TRUE(child<QLabel>(chart, u"lblIllisibles"_s)->isHidden());

    // A level's legend entry shows it alone; a second click shows them all.
    QGraphicsView* view = chartView(chart);
    clickLegend(view, u"23"_s);
    QList<ShownLine> shown = chart->shownLines();
    EXPECT_FALSE(shown[0].visible);
    EXPECT_TRUE(shown[1].visible);
    EXPECT_TRUE(shown[2].visible);  // the threshold stays
    clickLegend(view, u"3"_s);
    shown = chart->shownLines();
    EXPECT_TRUE(shown[0].visible);
    EXPECT_FALSE(shown[1].visible);
    clickLegend(view, u"3"_s);
    for (const ShownLine& l : chart->shownLines()) EXPECT_TRUE(l.visible) << str(l.name);

    // Each pupil has a window of their own.
    openProgressChart(*session, u"Bruno"_s);
    int charts = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        charts += top->objectName() == kChart && top->isVisible();
    EXPECT_EQ(charts, 2);
}

// The chart's data also stands in a table, reached by a button and the
// keyboard: a pupil who cannot read the chart reads the series there.
TEST_F(ProgressWindows, ChartOffersItsSeriesAsATable) {
    ASSERT_TRUE(progressChartAvailable());
    openProgressChart(*session, u"Chloé; M."_s);
    auto* chart = qobject_cast<ProgressChartWindow*>(openWindow(kChart));
    ASSERT_NE(chart, nullptr);
    auto* table = child<QTableWidget>(chart, u"grdSéries"_s);
    EXPECT_FALSE(table->isVisible());
    auto* toggle = child<QPushButton>(chart, u"cmdTableau"_s);
    toggle->click();
    EXPECT_TRUE(table->isVisible());
    EXPECT_FALSE(chart->chartView()->isVisible());
    ASSERT_EQ(table->rowCount(), 3);  // in the order played
    EXPECT_EQ(str(table->item(0, 0)->text()), "02/10/2023");
    EXPECT_EQ(str(table->item(0, 1)->text()), "3");
    EXPECT_EQ(str(table->item(0, 2)->text()), "60");
    EXPECT_EQ(str(toggle->text()), "&Graphique");
    toggle->click();
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(chart->chartView()->isVisible());
}

TEST_F(ProgressWindows, ChartCountsUnreadableLinesAndCopesWithNoResults) {
    openProgressChart(*session, u"Bruno"_s);
    auto* chart = qobject_cast<ProgressChartWindow*>(openWindow(kChart));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->shownLines().size(), 4);  // 1, 3, 23 and the threshold
    EXPECT_EQ(str(child<QLabel>(chart, u"lblIllisibles"_s)->text()), "2 lignes illisibles");
    chart->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openProgressChart(*session, u"Anne"_s);
    chart = qobject_cast<ProgressChartWindow*>(openWindow(kChart));
    ASSERT_NE(chart, nullptr);
    const QList<ShownLine> lines = chart->shownLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].threshold);
}

}  // namespace
}  // namespace motavia::ui
