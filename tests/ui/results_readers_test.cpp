/*
 * Drives the two results readers, one showing a pupil's whole file and one listing a class for a
 * typed level, through their real widgets, and compares what they show with files just written by
 * the test. The usual path is: write the results and register files, call startProgram() to
 * restore a class and a pupil, open a reader from the session, then find its window by name. The
 * session is the shared state: a pupil or menu change made there reaches the windows. The start
 * window is wired to that session, so it is made after it and destroyed before it. Messages for
 * the user are read back from the working folder object.
 */
#include "results/ui/results_readers.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/results_record.h"
#include "results/ui/progress_chart.h"
#include "session/menu_state.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;
using Lines = std::vector<std::string>;

// Window names given to openWindow(). A null answer for one of them is how the tests see that the
// reader has closed.
const QString kPupilReader = u"frmLecRésElCh"_s;
const QString kClassReader = u"frmLectRésultElèves"_s;

// Builds a results line with the program's own formatter and one fixed date, so the same code and
// score give the same text in the file and in the expected listing. The date shows as 05/09/2008,
// day first, which the headings test searches for.
std::string line(std::string_view code, int score) {
    return resultsline::format(code, score, exercise::Date{5, 9, 2008});
}

// The entries of the six results menus, which the class reader turns off.
const char* const kResultsEntries[] = {"mnuLectRésultElèves",    "mnuImpRésultElèveChoisi",
                                       "mnuImpResComp",          "mnuImpRésultatsElèves",
                                       "mnuSupRésultElevChoisi", "mnuSuppRésultatsElèves"};

// Members are destroyed in reverse order, so the working folder outlives the session and the start
// window even without TearDown().
struct ResultsReaders : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;

    // The start window goes first because it was wired to the session by reference.
    void TearDown() override {
        start.reset();
        session.reset();
    }
    // Starts the program with this class and pupil restored (either may be empty).
    void startProgram(const std::string& className, const std::string& pupil) {
        // A test may call this more than once. The old window must be gone before its session is
        // replaced two steps below.
        start.reset();
        // One line for the class, then one for the pupil. The file has to be in place before the
        // session and the start window are built, or there would be nothing to restore.
        write("DEFAUT.txt", {className, pupil});
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
    }
    // ASSERT needs a function returning void, and its failure leaves only this helper: the calling
    // test is marked failed but goes on.
    static void write(std::string_view name, const Lines& lines) {
        ASSERT_EQ(textfile::writeLines(textfile::pathOf(name), lines), textfile::Status::Ok);
    }
    // Gives null when no reader came up, so callers assert on the result before looking for child
    // controls.
    QWidget* openPupilReader() {
        openPupilResultsReader(*session);
        return openWindow(kPupilReader);
    }
    QWidget* openClassReader() {
        openClassResultsReader(*session);
        return openWindow(kClassReader);
    }
    // Takes the entries from top to bottom and keeps blank ones as empty strings, since the blank
    // line after each pupil is part of what is checked.
    static QStringList listed(QWidget* w) {
        QStringList entries;
        const auto* list = child<QListWidget>(w, u"lstRésultElèves"_s);
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    // fromStdString() reads UTF-8, so accented names compare equal to the text the list shows.
    static QStringList qlines(const Lines& lines) {
        QStringList out;
        for (const std::string& l : lines) out << QString::fromStdString(l);
        return out;
    }
};

TEST_F(ResultsReaders, PupilReaderShowsTheWholeFileAndLeavesItAlone) {
    // The last line is not in the results format: the reader must show it as it stands, neither
    // dropped nor rearranged.
    const Lines results{line("3", 85), line("23", 100), line("12A", 0), "fin modifiée à la main"};
    write("Zoé.txt", results);
    startProgram("CM1 B", "Zoé");
    const QByteArray before = folder.read(u"Zoé.txt"_s);

    QWidget* w = openPupilReader();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "Résultats de Zoé     CM1 B");
    auto* text = child<QPlainTextEdit>(w, u"txtRésultats"_s);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->document()->blockCount(), 5);  // the last line end leaves an empty last line
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(str(text->document()->findBlockByNumber(i).text()), results[static_cast<std::size_t>(i)]);
    EXPECT_EQ(str(child<QLabel>(w, u"lblNiveau"_s)->text()), "Niveau ");
    EXPECT_EQ(str(child<QLabel>(w, u"lblScore"_s)->text()), "Score sur 100");
    EXPECT_EQ(str(child<QLabel>(w, u"lblDate"_s)->text()), "Date");
    EXPECT_EQ(str(child<QPushButton>(w, u"cmdFermer"_s)->text()), "&Fermer");

    child<QPushButton>(w, u"cmdFermer"_s)->click();
    EXPECT_EQ(openWindow(kPupilReader), nullptr);
    EXPECT_TRUE(start->isEnabled());
    // Compares raw bytes, so a rewrite that changed only line ends or the encoding would fail too.
    EXPECT_EQ(folder.read(u"Zoé.txt"_s), before);
}

TEST_F(ResultsReaders, PupilReaderWithNoPupilOrNoFileIsEmpty) {
    write(".txt", {line("3", 85)});                // what the empty name would reach
    write("CLASSES.txt", {"CM1", line("3", 85)});  // what the pupil "CLASSES" would reach
    startProgram("CM1", "");
    const struct {
        std::string pupil;
        std::string caption;
    } cases[] = {
        {"", "Résultats de      CM1"},
        {"Léo", "Résultats de Léo     CM1"},  // no results file
        {"CLASSES", "Résultats de CLASSES     CM1"},
    };
    for (const auto& c : cases) {
        // Changes the pupil in the running session, so one start serves the three cases; the next
        // reader opened must pick up the new name.
        session->change([&c](session::SessionState& s) { s.pupilChosen(c.pupil); });
        QWidget* w = openPupilReader();
        ASSERT_NE(w, nullptr) << c.pupil;
        // The caption puts five spaces between pupil and class. With an empty name the space after
        // "de" joins them, which makes six before CM1.
        EXPECT_EQ(str(w->windowTitle()), c.caption);
        EXPECT_TRUE(child<QPlainTextEdit>(w, u"txtRésultats"_s)->toPlainText().isEmpty()) << c.pupil;
        child<QPushButton>(w, u"cmdFermer"_s)->click();
        // Carries out pending deleteLater() requests now, because the loop never returns to an
        // event loop between cases. A closed window then cannot linger into the next one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A results file that is there but cannot be read is said, never shown as
// an empty file.
TEST_F(ResultsReaders, PupilReaderSaysAFileThatCannotBeRead) {
    // A folder with the file's name exists but cannot be read as a file. Unlike removed
    // permissions, this also fails for an administrator account.
    ASSERT_TRUE(QDir().mkdir(u"Léo.txt"_s));
    startProgram("CM1", "Léo");
    QWidget* w = openPupilReader();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(child<QPlainTextEdit>(w, u"txtRésultats"_s)->toPlainText().isEmpty());
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_TRUE(folder.messages.back().text.startsWith(u"Le fichier Léo.txt n'a pas pu être lu\u202F: "_s))
        << str(folder.messages.back().text);
}

// Both readers hold the start window while they are open, and give it back
// through "Fermer" or Escape (which presses it), from the box that has the focus.
TEST_F(ResultsReaders, EachReaderClosesByFermerAndByEscape) {
    write("Zoé.txt", {line("3", 85)});
    startProgram("CM1", "Zoé");
    const struct {
        QString name;
        QString focus;  // the control Escape is pressed in
        std::function<void(Session&)> open;
    } readers[] = {
        {kPupilReader, u"txtRésultats"_s, openPupilResultsReader},
        {kClassReader, u"txtNiveau"_s, openClassResultsReader},
    };
    for (const auto& r : readers) {
        // Each reader is opened afresh for both ways of closing, four rounds in all.
        for (const bool escape : {false, true}) {
            r.open(*session);
            QWidget* w = openWindow(r.name);
            ASSERT_NE(w, nullptr) << str(r.name);
            EXPECT_FALSE(start->isEnabled()) << str(r.name);
            r.open(*session);  // asked again: the same window, brought to the front
            EXPECT_EQ(openWindow(r.name), w);
            // The key is sent to the inner control, not to the window, so the test fails if the
            // text box keeps Escape to itself.
            if (escape)
                QTest::keyClick(child(w, r.focus), Qt::Key_Escape);
            else
                child<QPushButton>(w, u"cmdFermer"_s)->click();
            EXPECT_EQ(openWindow(r.name), nullptr) << str(r.name) << " escape " << escape;
            EXPECT_TRUE(start->isEnabled()) << str(r.name) << " escape " << escape;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(ResultsReaders, AfficherAppendsTheListingOfTheTypedLevel) {
    write("ELEVESCM1.txt", {"Zoé", "Léo", "Anna"});
    // Codes 10, 11 and 12A all begin with 1: asking for level 1 must match the whole code, not its
    // beginning.
    write("Zoé.txt", {line("1", 85), line("10", 90), line("12A", 40), line("1", 100)});
    write("Anna.txt", {line("11", 70), line("1", 55)});  // Léo has no results file
    startProgram("CM1", "Zoé");
    QWidget* w = openClassReader();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "Lecture des résultats des élèves pour le niveau choisi");
    auto* level = child<QLineEdit>(w, u"txtNiveau"_s);
    auto* show = child<QPushButton>(w, u"cmdAfficher"_s);
    EXPECT_EQ(str(show->text()), "&Afficher");
    EXPECT_TRUE(show->isDefault());

    // Pupils come in register order, each as a name, the matching lines and a blank. That is 4
    // entries for Zoé, 2 for Léo, who has no file, and 3 for Anna: 9 in all.
    const QStringList levelOne =
        qlines({"Zoé", line("1", 85), line("1", 100), "", "Léo", "", "Anna", line("1", 55), ""});
    level->setText(u"1"_s);
    show->click();
    EXPECT_EQ(listed(w), levelOne);
    QTest::keyClick(level, Qt::Key_Return);  // Enter presses "Afficher": a second copy
    EXPECT_EQ(listed(w), levelOne + levelOne);

    level->setText(u"12A"_s);
    show->click();
    // Skips the two copies of the first listing, 18 entries, leaving what the last click added.
    // Anna has no 12A line but keeps her name and blank.
    EXPECT_EQ(listed(w).mid(levelOne.size() * 2),
              qlines({"Zoé", line("12A", 40), "", "Léo", "", "Anna", ""}));

    child<QPushButton>(w, u"cmdEffacer"_s)->click();
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(str(level->text()), "12A");  // the typed level stays
}

TEST_F(ResultsReaders, AfficherWithNoRegisterAddsNothing) {
    write("Paul.txt", {line("1", 85)});
    // The register name is ELEVES plus the class, so an empty class would reach this file. Paul
    // has a level 1 line, so a listing made from it would show.
    write("ELEVES.txt", {"Paul"});
    // CM2 stands for a class whose register does not exist, the empty name for no class at all.
    for (const std::string className : {"CM2", ""}) {
        startProgram(className, "");
        QWidget* w = openClassReader();
        ASSERT_NE(w, nullptr);
        child<QLineEdit>(w, u"txtNiveau"_s)->setText(u"1"_s);
        child<QPushButton>(w, u"cmdAfficher"_s)->click();
        EXPECT_TRUE(listed(w).isEmpty()) << "[" << className << "]";
        child<QPushButton>(w, u"cmdFermer"_s)->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A register that is there but cannot be read is said, with the file and the
// cause, as the class table says it; nothing is listed.
TEST_F(ResultsReaders, AfficherSaysARegisterThatCannotBeRead) {
    write("Paul.txt", {line("1", 85)});
    ASSERT_TRUE(QDir().mkdir(u"ELEVESCM2.txt"_s));  // a folder where the register should be
    startProgram("CM2", "");
    QWidget* w = openClassReader();
    ASSERT_NE(w, nullptr);
    child<QLineEdit>(w, u"txtNiveau"_s)->setText(u"1"_s);
    child<QPushButton>(w, u"cmdAfficher"_s)->click();
    EXPECT_TRUE(listed(w).isEmpty());
    // Stops the test here when no message came, since back() on an empty container is undefined.
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_TRUE(folder.messages.back().text.startsWith(
        u"La liste des élèves de la classe CM2 (fichier ELEVESCM2.txt) n'a pas pu être lue\u202F: "_s))
        << str(folder.messages.back().text);
}

TEST_F(ResultsReaders, ClassReaderTurnsTheResultsMenusOffForGood) {
    startProgram("CM1", "Zoé");
    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    // Checks that the entries are on beforehand; otherwise finding them off later would prove
    // nothing about the reader.
    for (const char* entry : kResultsEntries) {
        ASSERT_NE(start->action(QString::fromUtf8(entry)), nullptr) << entry;
        EXPECT_TRUE(start->action(QString::fromUtf8(entry))->isEnabled()) << entry;
    }
    QWidget* w = openClassReader();
    ASSERT_NE(w, nullptr);
    for (const char* entry : kResultsEntries)
        EXPECT_FALSE(start->action(QString::fromUtf8(entry))->isEnabled()) << entry;
    // Closing must not bring the entries back, unlike the start window itself, which is given back
    // when a reader closes.
    child<QPushButton>(w, u"cmdFermer"_s)->click();
    for (const char* entry : kResultsEntries)
        EXPECT_FALSE(start->action(QString::fromUtf8(entry))->isEnabled()) << "after closing: " << entry;
    EXPECT_TRUE(start->action(u"mnuLectRésultElève"_s)->isEnabled());  // the pupil's own reading stays
}

// The lines are shown in a font whose characters all have one width, and each
// heading stands over its column (a line of a two-character code sits midway
// between the shortest and the longest codes).
TEST_F(ResultsReaders, HeadingsStandOverTheColumnsOfMonospacedLines) {
    const std::string sample = line("10", 100);
    // Gives the middle of a field, counted in characters from the start of the line: its position
    // plus half its length, so 5 past the start for the ten-character date. The search begins at
    // index 3, and "10" is also the beginning of "100", so the code's column is found only while
    // the code stands at or after that index and before the score.
    const auto columnOf = [&sample](const char* field) {
        return static_cast<qreal>(sample.find(field, 3)) + static_cast<qreal>(std::strlen(field)) / 2;
    };
    const qreal centres[] = {columnOf("10"), columnOf("100"), columnOf("05/09/2008")};
    write("ELEVESCM1.txt", {"Zoé"});
    write("Zoé.txt", {sample});
    startProgram("CM1", "Zoé");

    QWidget* pupil = openPupilReader();
    ASSERT_NE(pupil, nullptr);
    auto* text = child<QPlainTextEdit>(pupil, u"txtRésultats"_s);
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    const char* const pupilHeadings[] = {"lblNiveau", "lblScore", "lblDate"};
    // One width serves for every character because the font was just checked to be fixed pitch. It
    // turns the centres from characters into pixels.
    const qreal advance = QFontMetricsF(text->font()).horizontalAdvance(u'0');
    for (std::size_t i = 0; i < 3; ++i) {
        QTextCursor cursor(text->document());
        cursor.setPosition(0);
        // cursorRect() is relative to the viewport. Mapping it to the window brings in the frame
        // and the document margin, so it can be compared with the headings' geometry, which is
        // relative to their parent.
        const int x = text->viewport()->mapTo(pupil, text->cursorRect(cursor).topLeft()).x();
        const qreal wanted = x + centres[i] * advance;
        const QLabel* heading = child<QLabel>(pupil, QString::fromUtf8(pupilHeadings[i]));
        // Allows half a character, plus one pixel for rounding to whole pixels.
        EXPECT_NEAR(heading->geometry().center().x(), wanted, advance / 2 + 1) << pupilHeadings[i];
        EXPECT_LT(heading->geometry().bottom(), text->y());
    }
    child<QPushButton>(pupil, u"cmdFermer"_s)->click();

    QWidget* w = openClassReader();
    ASSERT_NE(w, nullptr);
    child<QLineEdit>(w, u"txtNiveau"_s)->setText(u"10"_s);
    child<QPushButton>(w, u"cmdAfficher"_s)->click();
    auto* list = child<QListWidget>(w, u"lstRésultElèves"_s);
    // Three entries: the name, the one matching line and the blank. Entry 1 is therefore the
    // results line measured below.
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    const int itemLeft = list->viewport()->mapTo(w, list->visualItemRect(list->item(1)).topLeft()).x();
    const char* const classHeadings[] = {"Label1", "lblScore", "lblDate"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The item's text starts a few pixels into its rectangle: within a character.
        const QLabel* heading = child<QLabel>(w, QString::fromUtf8(classHeadings[i]));
        // The advance was measured in the pupil reader's font, so this also relies on the list
        // using characters of about the same width.
        EXPECT_NEAR(heading->geometry().center().x(), itemLeft + centres[i] * advance, advance)
            << classHeadings[i];
        EXPECT_LT(heading->geometry().bottom(), list->y());
    }
}

TEST_F(ResultsReaders, GraphiqueOpensThePupilsProgressChart) {
    // Level 3 appears twice and level 23 once, which gives curves of 2 points and 1 point. The
    // third line cannot be parsed and must be counted, not drawn.
    write("Zoé.txt", {line("3", 85), line("23", 100), "illisible", line("3", 90)});
    startProgram("CM1 B", "Zoé");
    QWidget* w = openPupilReader();
    ASSERT_NE(w, nullptr);
    auto* button = child<QPushButton>(w, u"cmdGraphique"_s);
    EXPECT_EQ(str(button->text()), "Graphique");
    // click() does nothing on a disabled button, so this failure is reported here and not as a
    // missing chart.
    ASSERT_TRUE(button->isEnabled());
    button->click();

    auto* chart = qobject_cast<ProgressChartWindow*>(openWindow(ProgressChartWindow::kName));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(str(chart->windowTitle()), "Graphique de Zoé     CM1 B");
    const QList<ShownLine> lines = chart->shownLines();
    ASSERT_EQ(lines.size(), 3);  // levels 3 and 23, and the threshold
    EXPECT_EQ(str(lines[0].name), "3");
    EXPECT_EQ(lines[0].points, 2);
    EXPECT_EQ(str(lines[1].name), "23");
    EXPECT_EQ(lines[1].points, 1);
    EXPECT_TRUE(lines[2].threshold);
    EXPECT_EQ(str(child<QLabel>(chart, u"lblIllisibles"_s)->text()), "1 ligne illisible");
    // The reader still closes, and the chart stays for the teacher to read.
    child<QPushButton>(w, u"cmdFermer"_s)->click();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_NE(openWindow(ProgressChartWindow::kName), nullptr);
    // The chart outlives the reader that opened it, so the test deletes it itself before
    // startProgram() replaces the session.
    delete chart;

    // With no pupil chosen there is nothing to draw.
    startProgram("CM1 B", "");
    w = openPupilReader();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(child<QPushButton>(w, u"cmdGraphique"_s)->isEnabled());
}

}  // namespace
}  // namespace motavia::ui
