/*
 * Plays exercise series through the real windows, clicking buttons and filling the answer box,
 * then checks labels, scores, feedback windows, messages and results files. The fixture puts a
 * word list and a default pupil in a working folder; a test may replace those files, starts the
 * session, opens a level by its code and usually answers ten items. An item earns 10 points at the
 * first try, 5 at the second and none after two misses, which gives the expected totals. Teacher's
 * menu changes go through the password step first. The last two tests work without the fixture, on
 * the shipped word lists.
 */
#include "exercise/ui/exercise_window.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "exercise/ui/feedback_windows.h"
#include "platform/ui/shape.h"
#include "platform/ui/sound.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/simple_combo.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::FirstOfPool;
using motavia::testing::crlf;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::tick;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// A word list whose item n is "<phrase> n" -> "<answer> n".
QByteArray wordList(const std::string& category, const std::string& phrase, const std::string& answerTemplate,
                    const std::string& answer) {
    // The list is one instruction line followed by 50 records of five lines: a blank, the
    // category, the phrase, the answer with its gaps and the full answer. That makes 251 lines, a
    // total that the damaged-list test relies on.
    std::vector<std::string> lines{"Écris le groupe nominal au pluriel."};
    for (int n = 1; n <= 50; ++n) {
        const std::string k = std::to_string(n);
        // The number is glued on without a blank, so item 3 of the default list reads "le chat3",
        // "les .....3", "les chats3". A caller that wants a blank ends its own text with one, as
        // "le maître " does. Distinct items let a test tell from the screen which one is being
        // asked.
        lines.insert(lines.end(), {"", category, phrase + k, answerTemplate + k, answer + k});
    }
    return crlf(lines);
}

// SetUp only prepares the folder and the test hooks; nothing runs until startProgram(). This gap
// is where a test overwrites the word list, the default pupil or the class files. Helpers that use
// the session must not be called before startProgram(), since both pointers are still null then.
struct Exercise : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;
    // Sounds in the order the clip observer reports them, so that a test can count them.
    std::vector<Clip> clips;

    void SetUp() override {
        // FirstOfPool makes the draw predictable: with the default list the first series asks
        // items 1 to 10 in order. The tests type "les chats" plus the loop's number, so a random
        // order would make right answers wrong.
        ExerciseWindow::randomFactory() = [] { return std::make_unique<FirstOfPool>(); };
        setClipObserver([this](Clip c) { clips.push_back(c); });
        // The first line is the class and the second the pupil chosen at start. Byte E9 is é in
        // Windows-1252, so the screen and the results file name must show Zoé.
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
        folder.write(u"Fichier3.txt"_s, wordList("singulier", "le chat", "les .....", "les chats"));
    }
    // The feedback windows are closed first because they are reached through the session's window
    // list. The start window goes next, since it was wired to the session and must not outlive it.
    void TearDown() override {
        if (session) {
            closeBravo(session->windows());
            closeEnd(session->windows());
        }
        start.reset();
        session.reset();
        // Both hooks are global and outlast the test. Left set, the fixed draw would leak into
        // tests that don't use this fixture, and the observer would go on pushing into the clips
        // of a destroyed object.
        ExerciseWindow::randomFactory() = nullptr;
        setClipObserver(nullptr);
    }
    // Creates the session first because the start window is wired to it. The files in the folder
    // must have their final start-up content by now: the default pupil shown later is the one
    // DEFAUT.txt names at this point.
    void startProgram() {
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
    }
    void teacher(const std::function<void(session::MenuState&)>& change) {
        session->changeMenus([&](session::MenuState& m) {
            // The password comes before the change within the same call because the teacher's
            // options are disabled without it. It does not last: the spelling test below sees its
            // option disabled again after a single use, so each call here gives it anew.
            m.rightPassword(true, true);
            change(m);
        });
    }
    // Looks the window up by object name after asking for it, so a refused level comes back as
    // null. The name keeps the code that was asked for even in erased-phrase mode, where the level
    // label shows another one.
    QWidget* open(const QString& code) {
        openExerciseWindow(*session, code);
        return openWindow(u"frmNiveau"_s + code);
    }
    QLineEdit* box(QWidget* w) { return child<QLineEdit>(w, u"txtMotFin"_s); }
    QString text(QWidget* w, const QString& name) { return child<QLabel>(w, name)->text(); }
    void click(QWidget* w, const QString& name) {
        auto* b = child<QPushButton>(w, name);
        // Clicking a hidden or disabled button from code would do nothing and let the test go on
        // unaware, so its state is checked first. A fatal failure here only leaves this helper;
        // the calling test continues with its next line.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << str(name);
        b->click();
    }
    // Presses the dots button when it is offered, types, validates.
    void answer(QWidget* w, const QString& typed) {
        auto* dots = child<QPushButton>(w, u"cmdEffacer"_s);
        // On a second try the button is no longer on offer, and with the teacher's option off it
        // is never shown. Testing for it lets the same helper serve a first try, a second try and
        // windows without the button.
        if (dots->isVisible() && dots->isEnabled()) dots->click();
        box(w)->setText(typed);
        click(w, u"cmdValider"_s);
    }
    // Gives an empty string when no message was shown, so a failed expectation prints a plain
    // mismatch instead of reading the back of an empty list.
    std::string lastMessage() const {
        return folder.messages.empty() ? "" : str(folder.messages.back().text);
    }
};

// Both spellings of 1990 count while the teacher's option is checked (as it
// is at every start); unchecked, the answer must be the list's own spelling.
// The pupil's own spelling is what the results keep.
TEST_F(Exercise, TheOtherSpellingOf1990CountsWhileTheOptionIsChecked) {
    // The phrases end with a blank so that the number stands apart as a word of its own: the
    // expected answer of item 1 is "les maîtres 1", and only the circumflex separates it from what
    // is typed.
    folder.write(u"Fichier3.txt"_s, wordList("singulier", "le maître ", "les ..... ", "les maîtres "));
    startProgram();
    QAction* option = start->action(u"mnuOrthographeRectifiée"_s);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(str(option->text()), "Accepter l'orthographe rectifiée (1990)");
    EXPECT_TRUE(option->isCheckable() && option->isChecked());
    EXPECT_FALSE(option->isEnabled());  // a teacher's option: the password first
    QWidget* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    answer(w, u"les maitres 1"_s);
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "10");
    EXPECT_TRUE(child(w, u"cmdSuivant"_s)->isEnabled());

    // An empty change gives the password alone, which is enough to enable the option. Triggering
    // it then unchecks it and uses the password up, hence the two false values that follow.
    teacher([](session::MenuState&) {});
    ASSERT_TRUE(option->isEnabled());
    option->trigger();
    EXPECT_FALSE(option->isChecked());
    EXPECT_FALSE(option->isEnabled());
    click(w, u"cmdSuivant"_s);
    answer(w, u"les maitres 2"_s);
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "10");  // wrong: a second chance
    EXPECT_TRUE(child<QLabel>(w, u"lblErreur"_s)->isVisible());
}

// Pins down the state of a window before the pupil does anything: the box shows the answer with
// its dots but is read-only, and "Valider" stays disabled, until the dots button is pressed. The
// points label is empty here, not "0".
TEST_F(Exercise, OpeningShowsTheFirstItemAtOnce) {
    startProgram();
    QWidget* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "Ecrire les noms communs au singulier ou au pluriel (règle générale)");
    EXPECT_EQ(str(text(w, u"lblNbEssais"_s)), "1");
    EXPECT_TRUE(text(w, u"lblNbPoints"_s).isEmpty());
    EXPECT_EQ(str(text(w, u"lblNiveau"_s)), "Niveau 3");
    EXPECT_EQ(str(text(w, u"lblExplications"_s)), "Écris le groupe nominal au pluriel.");
    EXPECT_EQ(str(text(w, u"lblMotDép"_s)), "le chat1");
    EXPECT_EQ(str(text(w, u"Label1"_s)), "singulier");
    EXPECT_EQ(str(text(w, u"Label2"_s)), "pluriel");
    EXPECT_EQ(str(text(w, u"lblNomElève"_s)), "Zoé");
    EXPECT_EQ(str(box(w)->text()), "les .....1");
    // The dots button is the only way into the box at this stage. "Suivant" stays disabled too, so
    // an item cannot be skipped without an answer.
    EXPECT_TRUE(box(w)->isReadOnly());
    EXPECT_TRUE(child(w, u"cmdEffacer"_s)->isVisible());
    EXPECT_FALSE(child(w, u"cmdValider"_s)->isEnabled());
    EXPECT_FALSE(child(w, u"cmdSuivant"_s)->isEnabled());
    for (const char16_t* hidden :
         {u"cmdAide", u"cmdFermer", u"cmdNE", u"cmdRecommencer", u"lblErreur", u"lblMessBr"})
        EXPECT_FALSE(child(w, QString::fromUtf16(hidden))->isVisible()) << str(QString::fromUtf16(hidden));
    // Layout A with the dots button: "Valider" at 4560 twips, "Suivant" at 5640.
    EXPECT_EQ(child(w, u"cmdValider"_s)->y(), 4560 / 15);
    EXPECT_EQ(child(w, u"cmdSuivant"_s)->y(), 5640 / 15);

    EXPECT_EQ(open(u"3"_s), w);  // a second click brings the same window to the front
}

// A faultless series from the first item to the end of the Bravo sequence. It also fixes the order
// of events: the result is in the file and the menu for reading it is enabled before any feedback
// window appears.
TEST_F(Exercise, AllRightGivesOneHundredAndBravo) {
    startProgram();
    session->changeMenus([](session::MenuState& m) { m.clickSounds(); });
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(str(text(w, u"lblMotDép"_s)), "le chat" + std::to_string(n));
        click(w, u"cmdEffacer"_s);
        // The template "les .....1" loses its five dots but keeps the blank before them, leaving
        // "les 1". The sentence levels follow another rule and drop a blank with the dots.
        EXPECT_EQ(str(box(w)->text()), "les " + std::to_string(n));
        EXPECT_EQ(box(w)->cursorPosition(), box(w)->text().size());  // caret at the end
        box(w)->setText(u"les chats"_s + QString::number(n));
        click(w, u"cmdValider"_s);
        EXPECT_EQ(child<ShapeFrame>(w, u"Shape2"_s)->borderColor(), QColor(0, 160, 0));
        EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), std::to_string(10 * n));
        // "Suivant" is pressed nine times only: after the tenth answer it is disabled, and click()
        // would report a failure.
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_EQ(child<QProgressBar>(w, u"ProgressBar1"_s)->value(), 100);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), Clip::Answer), 10);
    EXPECT_FALSE(child(w, u"cmdSuivant"_s)->isEnabled());
    EXPECT_TRUE(child(w, u"cmdFermer"_s)->isVisible());
    EXPECT_TRUE(child(w, u"cmdNE"_s)->isVisible());
    EXPECT_FALSE(child(w, u"lblMotDép"_s)->isVisible());
    EXPECT_FALSE(child(w, u"lblExplications"_s)->isVisible());
    // Recorded before any feedback window.
    const QByteArray line = folder.read(u"Zoé.txt"_s);
    // The score is padded on its left so that scores end in the same column: there is one blank
    // fewer before 100 than before the 50 of the next test.
    EXPECT_TRUE(line.startsWith("   3        100         ")) << line.toStdString();
    // The second file, with the answers in full, is written only for a score below the threshold,
    // so a score of 100 leaves none.
    EXPECT_EQ(folder.read(u"Zoé NIVEAU 3.txt"_s), "<missing>");
    EXPECT_TRUE(start->action(u"mnuLectRésultElève"_s)->isEnabled());
    EXPECT_EQ(bravoWindow(session->windows()), nullptr);
    tick(w);  // Timer1: Bravo from the first tick to the third
    ASSERT_NE(bravoWindow(session->windows()), nullptr);
    EXPECT_TRUE(bravoWindow(session->windows())->isVisible());
    EXPECT_EQ(std::count(clips.begin(), clips.end(), Clip::Bravo), 1);
    tick(w);
    tick(w);
    EXPECT_TRUE(bravoWindow(session->windows()) && bravoWindow(session->windows())->isVisible());
    // The fourth tick ends the sequence. The check accepts either a window that has gone or one
    // that is merely hidden, as both look the same to the pupil.
    tick(w);
    EXPECT_TRUE(bravoWindow(session->windows()) == nullptr || !bravoWindow(session->windows())->isVisible());
    EXPECT_EQ(endWindow(session->windows()), nullptr);
}

// Each item is missed once and then put right, so ten items at 5 points make 50. That is below the
// threshold, which brings the file of complete results, and it leads to the end window instead of
// Bravo.
TEST_F(Exercise, SecondTriesGiveFiftyTheEndWindowAndCompleteResults) {
    startProgram();
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chat"_s + QString::number(n));
        EXPECT_TRUE(child(w, u"lblErreur"_s)->isVisible());
        EXPECT_TRUE(child(w, u"cmdAide"_s)->isVisible());
        EXPECT_EQ(child<ShapeFrame>(w, u"Shape2"_s)->borderColor(), QColor(0, 0, 255));
        // After a first miss the box stays open for typing, without another press of the dots
        // button. The second answer() below relies on this.
        EXPECT_TRUE(box(w)->isEnabled() && !box(w)->isReadOnly());
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "50");
    const QByteArray complete = folder.read(u"Zoé NIVEAU 3.txt"_s);
    EXPECT_TRUE(complete.startsWith("   3         50         ")) << complete.toStdString();
    // A record holds the phrase, the pupil's first answer and the expected answer, followed by a
    // blank line. The wrong "les chat1" is therefore kept although the pupil corrected it.
    EXPECT_TRUE(complete.contains("\r\n\r\nle chat1\r\nles chat1\r\nles chats1\r\n\r\nle chat2\r\n"));
    QWidget* endTimerOwner = w;
    QTimer* timer4 = endTimerOwner->findChild<QTimer*>(u"Timer4"_s);
    ASSERT_NE(timer4, nullptr);
    EXPECT_TRUE(timer4->isActive());
    // Emits the timer's signal by name through the meta-object, so the end window opens at once
    // and the test doesn't wait for the interval. The timer must already be active, which the
    // check above makes sure of.
    QMetaObject::invokeMethod(timer4, "timeout");
    ASSERT_NE(endWindow(session->windows()), nullptr);
    EXPECT_TRUE(endWindow(session->windows())->isVisible());
    EXPECT_EQ(bravoWindow(session->windows()), nullptr);
}

// Two misses close the item: the expected answer replaces the pupil's in red, the box is locked
// and "Valider" is disabled. The only way on is "Suivant", which must restore the blue text and
// hide the message for the next item.
TEST_F(Exercise, SecondWrongAnswerShowsTheExpectedAnswerInRed) {
    startProgram();
    QWidget* w = open(u"3"_s);
    answer(w, u"des chats1"_s);
    answer(w, u"les chat1"_s);
    EXPECT_EQ(str(box(w)->text()), "les chats1");
    EXPECT_EQ(box(w)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(box(w)->isReadOnly());
    EXPECT_TRUE(child(w, u"lblMessBr"_s)->isVisible());
    EXPECT_FALSE(child(w, u"lblErreur"_s)->isVisible());
    EXPECT_EQ(child<ShapeFrame>(w, u"Shape2"_s)->borderColor(), QColor(Qt::black));
    EXPECT_FALSE(child(w, u"cmdValider"_s)->isEnabled());
    EXPECT_TRUE(text(w, u"lblNbPoints"_s).isEmpty());  // changes only on right answers
    click(w, u"cmdSuivant"_s);
    EXPECT_EQ(box(w)->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_FALSE(child(w, u"lblMessBr"_s)->isVisible());
    // This label gives the rank of the item in the series, not the number of tries: both answers
    // above went to item 1, and it moves to 2 only with "Suivant".
    EXPECT_EQ(str(text(w, u"lblNbEssais"_s)), "2");
}

// A blank typed after "l'" is taken out before the comparison, and the box shows the corrected
// text: "l' arbre1" becomes "l'arbre1" and earns 10. With a capital L the answer counts as a miss,
// and a trailing blank is not forgiven either.
TEST_F(Exercise, ApostropheBlankIsNormalisedOnlyAfterLowerCaseL) {
    folder.write(u"Fichier3.txt"_s, wordList("singulier", "l'arbre", "les .....", "l'arbre"));
    startProgram();
    QWidget* w = open(u"3"_s);
    answer(w, u"l' arbre1"_s);
    EXPECT_EQ(str(box(w)->text()), "l'arbre1");
    EXPECT_TRUE(text(w, u"lblNbPoints"_s) == u"10"_s);
    click(w, u"cmdSuivant"_s);
    answer(w, u"L' arbre2"_s);
    EXPECT_TRUE(child(w, u"lblErreur"_s)->isVisible());
    answer(w, u"l'arbre2 "_s);  // a trailing blank is wrong
    EXPECT_TRUE(child(w, u"lblMessBr"_s)->isVisible());
}

// In this mode the phrase disappears together with the dots, and level 3 is shown and recorded as
// level 23. The phrase returns after a first miss so that the pupil can look again, and the help
// button takes it away once more.
TEST_F(Exercise, ErasedPhraseMode) {
    startProgram();
    teacher([](session::MenuState& m) { m.clickErasedMode(); });
    QWidget* w = open(u"3"_s);
    EXPECT_EQ(str(text(w, u"lblNiveau"_s)), "Niveau 23");
    EXPECT_EQ(str(child<QPushButton>(w, u"cmdEffacer"_s)->text()), "Effacer les ..... et le GN Départ");
    // The spy must exist before the help button is pressed, as it only records signals emitted
    // after its creation.
    QSignalSpy pages(session.get(), &Session::lessonPageRequested);
    auto* phrase = child(w, u"lblMotDép"_s);
    EXPECT_TRUE(phrase->isVisible());
    click(w, u"cmdEffacer"_s);
    EXPECT_FALSE(phrase->isVisible());  // written from memory
    box(w)->setText(u"les chat1"_s);
    click(w, u"cmdValider"_s);
    EXPECT_TRUE(phrase->isVisible());  // a first mistake brings it back
    click(w, u"cmdAide"_s);
    EXPECT_FALSE(phrase->isVisible());
    EXPECT_FALSE(child(w, u"cmdAide"_s)->isVisible());
    ASSERT_EQ(pages.count(), 1);
    // The signal's first argument is the name of the lesson page that goes with this level.
    EXPECT_EQ(str(pages.at(0).at(0).toString()), "frmAccNombNom1");
    box(w)->setText(u"les chats1"_s);
    click(w, u"cmdValider"_s);
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "5");
    click(w, u"cmdSuivant"_s);
    // The dots button has to be pressed again on each item; "Valider" is disabled until then.
    EXPECT_FALSE(child(w, u"cmdValider"_s)->isEnabled());
    for (int n = 2; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    // Item 1 was right at the second try and the nine others at the first: 5 + 90 = 95.
    EXPECT_TRUE(folder.read(u"Zoé.txt"_s).startsWith("   23         95"));
    EXPECT_TRUE(QFile::exists(folder.file(u"Zoé NIVEAU 23.txt"_s)) == false);  // 95 is not below 90
}

// On a shared folder another computer's start writes 90 to SEUIL.txt; this
// computer's series are still recorded against the threshold its own menu shows.
TEST_F(Exercise, SeriesAreRecordedAgainstThisProgramsThreshold) {
    startProgram();
    teacher([](session::MenuState& m) { m.clickThreshold(70); });
    // Written after the session has taken 70 from its menu, so the file and the session now
    // disagree. The score must fall between the two values for the test to show which one is used.
    folder.write(u"SEUIL.txt"_s, "90\r\n");
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        // Three items at 5 points and seven at 10 make 85: below the 90 of the file, but not below
        // the session's 70. Using the file's value would create the complete results that the last
        // line expects to be missing.
        if (n <= 3) answer(w, u"les chat"_s + QString::number(n));  // a second try: 5 points
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "85");
    EXPECT_TRUE(folder.read(u"Zoé.txt"_s).startsWith("   3         85"));
    EXPECT_EQ(folder.read(u"Zoé NIVEAU 3.txt"_s), "<missing>") << "85 is not below 70";
}

// With the teacher's option off there is no step before typing: the box is editable and "Valider"
// enabled from the start. The buttons also stand at other heights, 3780 / 15 = 252 and 5415 / 15 =
// 361, than when the dots button is shown.
TEST_F(Exercise, WithoutTheDotsButtonThePupilTypesAtOnce) {
    startProgram();
    teacher([](session::MenuState& m) { m.clickDotsButton(); });
    QWidget* w = open(u"3"_s);
    EXPECT_FALSE(child(w, u"cmdEffacer"_s)->isVisible());
    EXPECT_FALSE(box(w)->isReadOnly());
    EXPECT_EQ(str(box(w)->text()), "les .....1");  // the dots stay until the pupil types over them
    EXPECT_TRUE(child(w, u"cmdValider"_s)->isEnabled());
    EXPECT_EQ(child(w, u"cmdValider"_s)->y(), 3780 / 15);
    EXPECT_EQ(child(w, u"cmdSuivant"_s)->y(), 5415 / 15);
}

// The window shows and records the session's pupil: a pupil chosen while it
// is open, from anywhere, is the one whose series it records.
TEST_F(Exercise, ShowsAndRecordsTheSessionsPupil) {
    startProgram();
    QWidget* w = open(u"3"_s);
    EXPECT_EQ(str(text(w, u"lblNomElève"_s)), "Zoé");
    // The change goes straight to the session, not through the exercise window, so the label can
    // only follow if the window listens to the session.
    session->change([](session::SessionState& s) { s.pupilChosen("Noé"); });
    EXPECT_EQ(str(text(w, u"lblNomElève"_s)), "Noé");
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_TRUE(folder.read(u"Noé.txt"_s).startsWith("   3        100"));
    // Zoé was the pupil when the window opened. A missing file for her shows that the name is
    // taken when the series is recorded, not when the window opens.
    EXPECT_EQ(folder.read(u"Zoé.txt"_s), "<missing>");
}

// Follows one window through two series and two pupils: the pupil dialog disables the window while
// it is open, and "Commencer" then resets the series without closing the window.
TEST_F(Exercise, OtherPupilThenStartAfresh) {
    folder.write(u"CLASSES.txt"_s, "CM1\r\n");
    // The class name is part of the file name, and the file holds one pupil per line. The dialog
    // needs Noé to be there before he can be chosen.
    folder.write(u"ELEVESCM1.txt"_s, "No\xE9\r\nZo\xE9\r\n");
    startProgram();
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(w, n == 3 ? u"faux"_s : u"les chats"_s + QString::number(n));
        // A second miss closes item 3, after which "Suivant" is available again. The first series
        // therefore ends at 90, with the error message shown once along the way, so the reset
        // below has something to clear.
        if (n == 3) answer(w, u"faux"_s);
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    click(w, u"cmdNE"_s);
    EXPECT_TRUE(text(w, u"lblNomElève"_s).isEmpty());
    EXPECT_TRUE(text(w, u"lblNbEssais"_s).isEmpty());
    EXPECT_FALSE(w->isEnabled());
    QWidget* dialog = openWindow(u"frmEntréeChoixElève"_s);
    ASSERT_NE(dialog, nullptr);
    auto* combo = child<SimpleCombo>(dialog, u"Combo1"_s);
    combo->setText(u"Noé"_s);
    click(dialog, u"cmdOK"_s);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(str(text(w, u"lblNomElève"_s)), "Noé");
    EXPECT_TRUE(child(w, u"cmdFermer"_s)->isVisible());
    click(w, u"cmdRecommencer"_s);
    // A restarted series shows "0", whereas a newly opened window leaves the points label empty.
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "0");
    EXPECT_EQ(str(text(w, u"lblNbEssais"_s)), "1");
    EXPECT_FALSE(child(w, u"lblErreur"_s)->isVisible());
    EXPECT_FALSE(child(w, u"lblMessBr"_s)->isVisible());
    EXPECT_FALSE(child(w, u"cmdFermer"_s)->isVisible());
    // A timer still running from the first series would open the end window in the middle of the
    // second.
    EXPECT_FALSE(w->findChild<QTimer*>(u"Timer4"_s)->isActive());
    // The order left by the first series carries over: item 11 comes first now.
    EXPECT_EQ(str(text(w, u"lblMotDép"_s)), "le chat11");
    for (int n = 11; n <= 20; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 20) click(w, u"cmdSuivant"_s);
    }
    EXPECT_TRUE(folder.read(u"Noé.txt"_s).startsWith("   3        100"));
}

// An empty second line in DEFAUT.txt means a class without a pupil. The series can still be played
// to the end, but the result is dropped with an error message.
TEST_F(Exercise, NoPupilMeansNothingRecorded) {
    folder.write(u"DEFAUT.txt"_s, "CM1\r\n\r\n");
    startProgram();
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    EXPECT_NE(lastMessage().find("aucun élève n'est choisi"), std::string::npos);
    // This is the name a results file would get if an empty pupil name were simply joined to the
    // extension.
    EXPECT_FALSE(QFile::exists(folder.file(u".txt"_s)));
    EXPECT_TRUE(child(w, u"cmdNE"_s)->isVisible());  // the window stays usable
}

// The level is opened while the folder still exists, so its word list is already loaded when the
// folder goes. What fails is the recording at the end, and the pupil must be told and still be
// able to close the window.
TEST_F(Exercise, UnwritableFolderSaysTheResultIsNotSaved) {
    startProgram();
    QWidget* w = open(u"3"_s);
    const QString gone = folder.file(u"gone"_s);
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // Removing the current folder leaves the program in a place where no file can be created. This
    // needs a system that allows it, as Unix systems do.
    ASSERT_TRUE(QDir().rmdir(gone));
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_NE(lastMessage().find("n'a pas pu être enregistré"), std::string::npos);
    EXPECT_TRUE(child(w, u"cmdFermer"_s)->isEnabled());
}

TEST_F(Exercise, IncompleteWordListDoesNotOpen) {
    QByteArray bytes = wordList("singulier", "le chat", "les .....", "les chats");
    // Cuts the list just before the phrase of item 13, which leaves twelve whole records and the
    // first two lines of the next. The message must count only the whole ones.
    bytes.truncate(bytes.indexOf("le chat13"));
    folder.write(u"Fichier4.txt"_s, bytes);
    startProgram();
    EXPECT_EQ(open(u"4"_s), nullptr);
    EXPECT_NE(lastMessage().find("Fichier4.txt est incomplet\u202F: il ne contient que 12 question(s)"),
              std::string::npos);
}

// A list that is all there but not of its shape (here blank lines) would run
// on items that mean nothing; one that is a link is not read at all.
TEST_F(Exercise, DamagedOrLinkedWordListDoesNotOpen) {
    folder.write(u"Fichier4.txt"_s, QByteArray("\r\n").repeated(251));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString elsewhere = outside.filePath(u"list.txt"_s);
    startProgram();
    EXPECT_EQ(open(u"4"_s), nullptr);
    EXPECT_EQ(
        lastMessage(),
        "Le fichier Fichier4.txt est abîmé à la ligne 3\u202F: la catégorie est vide. Ce niveau ne peut "
        "donc pas s'ouvrir. Corrigez-le avec «\u202FVisualiser et changer des mots d'un niveau\u202F» (menu "
        "Fichier, après le mot de passe).");

    // This list is complete and well formed, and is only moved elsewhere and reached through a
    // link. The refusal can thus come from the link alone, not from the content.
    folder.write(u"Fichier6.txt"_s, wordList("singulier", "le chat", "les .....", "les chats"));
    ASSERT_TRUE(QFile::rename(folder.file(u"Fichier6.txt"_s), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder.file(u"Fichier6.txt"_s)));
    EXPECT_EQ(open(u"6"_s), nullptr);
    EXPECT_EQ(openWindow(u"frmNiveau6"_s), nullptr);
    EXPECT_EQ(
        lastMessage(),
        "Le fichier Fichier6.txt n'a pas pu être lu\u202F: à la place du fichier se trouve un lien ou autre "
        "chose qu'un fichier ordinaire\u202F; le logiciel ne l'ouvre pas, ni pour le lire ni pour y écrire. "
        "Faites vérifier le dossier de travail. Ce niveau ne peut donc pas s'ouvrir.");
}

// Fifty empty items would score empty answers 100 and record a series that
// means nothing: a missing list is refused like an incomplete one.
TEST_F(Exercise, MissingWordListDoesNotOpen) {
    startProgram();
    EXPECT_EQ(open(u"5"_s), nullptr);
    EXPECT_EQ(openWindow(u"frmNiveau5"_s), nullptr);
    EXPECT_NE(lastMessage().find("Fichier5.txt est introuvable"), std::string::npos);
    EXPECT_FALSE(QFile::exists(folder.file(u"Zoé.txt"_s)));
}

// The pupil learns before the first item, and again at "Commencer", that the
// series cannot be recorded.
TEST_F(Exercise, AnUnrecordablePupilIsToldBeforeTheFirstItem) {
    folder.write(u"DEFAUT.txt"_s, "CM1\r\n\r\n");  // a class, but no pupil
    startProgram();
    QWidget* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    // Exactly one message on opening: the warning comes once, ahead of the first answer.
    ASSERT_EQ(folder.messages.size(), 1U);
    EXPECT_NE(lastMessage().find("ne pourront pas être enregistrés\u202F: aucun élève n'est choisi"),
              std::string::npos);
    EXPECT_EQ(str(text(w, u"lblNbEssais"_s)), "1");  // before any item was answered
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    click(w, u"cmdNE"_s);  // "Autre élève": the pupil dialog opens over the window
    QWidget* d = openWindow(u"frmEntréeChoixElève"_s);
    ASSERT_NE(d, nullptr);
    d->close();  // refused: only OK leaves it
    ASSERT_NE(openWindow(u"frmEntréeChoixElève"_s), nullptr);
    // The cast holds because the window found under this name is the pupil dialog. Abandoning it
    // also frees the exercise window again, since click() below would fail on a disabled button.
    static_cast<PupilDialog*>(d)->abandon();  // as when the class dialog takes over
    // Counted after the series and the dialog, whose own messages must not be mixed with the
    // single new one that "Commencer" has to bring.
    const std::size_t before = folder.messages.size();
    click(w, u"cmdRecommencer"_s);
    EXPECT_EQ(folder.messages.size(), before + 1);
    EXPECT_NE(lastMessage().find("ne pourront pas être enregistrés"), std::string::npos);
}

// Only what a results file can store on one line gets into the answer box.
TEST_F(Exercise, AnswerBoxTakesOnlyWhatAResultsFileCanStore) {
    startProgram();
    QWidget* w = open(u"3"_s);
    QLineEdit* b = box(w);
    click(w, u"cmdEffacer"_s);
    b->clear();
    // The line break, though two characters, becomes one blank, and so does the tab. Kept as they
    // are, they would split the answer over two lines of the results file.
    b->insert(u"les\r\nchats\t1"_s);  // as a paste would
    EXPECT_EQ(str(b->text()), "les chats 1");
    b->insert(u"❤"_s);
    b->insert(u"ā"_s);
    // Neither character exists in Windows-1252, so both insertions leave the box as it was.
    EXPECT_EQ(str(b->text()), "les chats 1");
    b->insert(u"é€œ"_s);  // Windows-1252 has these
    EXPECT_EQ(str(b->text()), "les chats 1é€œ");
}

// On level 11 pressing the button empties the box completely, even of the number after the dots.
// On level 19A the dots go with the blank before them, so "La chatte est .....1" becomes "La
// chatte est1", and the caret stands before the last character, where a sentence has its full
// stop.
TEST_F(Exercise, DotsRulesOfLevels11And19A) {
    folder.write(u"Fichier11.txt"_s, wordList("singulier", "un chien", "..... .....", "des chiens"));
    folder.write(u"Fichier19A.txt"_s, wordList("masculin singulier", "Le chat est noir",
                                               "La chatte est .....", "La chatte est noire"));
    startProgram();
    QWidget* w11 = open(u"11"_s);
    click(w11, u"cmdEffacer"_s);
    EXPECT_TRUE(box(w11)->text().isEmpty());
    QWidget* w19 = open(u"19A"_s);
    // These levels shorten the category of the list for the first label and derive the second from
    // it: "masculin singulier" gives "masc sing" and "fém sing".
    EXPECT_EQ(str(text(w19, u"Label1"_s)), "masc sing");
    EXPECT_EQ(str(text(w19, u"Label2"_s)), "fém sing");
    click(w19, u"cmdEffacer"_s);
    EXPECT_EQ(str(box(w19)->text()), "La chatte est1");
    EXPECT_EQ(box(w19)->cursorPosition(), box(w19)->text().size() - 1);  // before the final character
}

TEST_F(Exercise, FeedbackWindowGoesWithTheWindowThatOpenedIt) {
    startProgram();
    QWidget* w = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(w, u"les chats"_s + QString::number(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    tick(w);
    ASSERT_NE(bravoWindow(session->windows()), nullptr);
    w->close();  // closed during the Bravo sequence
    // Closed windows are deleted by a posted event that waits for the event loop. The test runs no
    // such loop, so the deletion is forced here; otherwise the window would still exist when
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bravoWindow(session->windows()) == nullptr || !bravoWindow(session->windows())->isVisible());
}

// A finished level left open must not close the Bravo window that a second
// level opens later: each window's ticks act on the window it showed.
TEST_F(Exercise, AnOlderWindowsTicksLeaveANewerBravoAlone) {
    folder.write(u"Fichier4.txt"_s, wordList("singulier", "le chien", "les .....", "les chiens"));
    startProgram();
    QWidget* first = open(u"3"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(first, u"les chats"_s + QString::number(n));
        if (n < 10) click(first, u"cmdSuivant"_s);
    }
    // Four ticks make the whole sequence: the first opens Bravo, the next two keep it and the
    // fourth closes it.
    for (int t = 0; t < 4; ++t) tick(first);  // its whole Bravo sequence
    EXPECT_TRUE(bravoWindow(session->windows()) == nullptr || !bravoWindow(session->windows())->isVisible());
    EXPECT_FALSE(first->findChild<QTimer*>(u"Timer1"_s)->isActive());  // the sequence is over

    QWidget* second = open(u"4"_s);
    for (int n = 1; n <= 10; ++n) {
        answer(second, u"les chiens"_s + QString::number(n));
        if (n < 10) click(second, u"cmdSuivant"_s);
    }
    tick(second);
    QWidget* bravo = bravoWindow(session->windows());
    ASSERT_NE(bravo, nullptr);
    // If the two windows shared a tick count, or closed whichever Bravo was open, these three
    // ticks would end the second window's sequence early.
    for (int t = 0; t < 3; ++t) tick(first);  // late ticks of the older window
    EXPECT_EQ(bravoWindow(session->windows()), bravo);
    EXPECT_TRUE(bravo->isVisible());
    tick(second);
    tick(second);
    EXPECT_EQ(bravoWindow(session->windows()), bravo);  // kept in front, never reopened
    tick(second);
    EXPECT_TRUE(bravoWindow(session->windows()) == nullptr || !bravoWindow(session->windows())->isVisible());
}

// --- Sentence levels ----------------------------------------------------------

// A word list of 19E or 20E: each record carries its own two labels.
QByteArray sentenceList(const std::string& label1, const std::string& label2, const std::string& phrase,
                        const std::string& answerTemplate, const std::string& answer) {
    // One instruction line, then 50 records of six lines, one more than in wordList() because the
    // second label is stored and not derived. The number goes inside the sentence, as in "Les
    // chattes1 sont noires.", and the template carries none.
    std::vector<std::string> lines{"Récris la phrase."};
    for (int n = 1; n <= 50; ++n) {
        const std::string k = std::to_string(n);
        lines.insert(lines.end(), {"", label1, label2, phrase + k + " est noir.", answerTemplate,
                                   answer + k + " sont noires."});
    }
    return crlf(lines);
}

// The results line ends with the day in this format, so the expected header is built from the
// current date when the test runs.
std::string todayText() { return str(QDate::currentDate().toString(u"dd/MM/yyyy"_s)); }

// Adds what the sentence levels have in place of the single error message: a panel of five word
// labels with a heading and the "Règles" button. A wrong answer is compared word by word, and the
// label at the position of each word that differs shows what the pupil wrote.
struct SentenceExercise : Exercise {
    QSignalSpy* pages = nullptr;
    std::unique_ptr<QSignalSpy> spy;

    void openSpy() {
        // Needs the session, so it must follow startProgram(). The plain pointer is only a short
        // way to the object that spy owns.
        spy = std::make_unique<QSignalSpy>(session.get(), &Session::lessonPageRequested);
        pages = spy.get();
    }
    QLabel* word(QWidget* w, int i) { return child<QLabel>(w, u"lblMotF(%1)"_s.arg(i)); }
    QWidget* firstItemOf19E();
    // Which word labels show, and their texts ("-" for a hidden one).
    std::vector<std::string> panel(QWidget* w) {
        std::vector<std::string> shown;
        // "-" stands for a hidden label, which keeps it apart from a visible one with an empty
        // text. The test of a trailing blank depends on that difference.
        for (int i = 0; i < 5; ++i) shown.push_back(word(w, i)->isVisible() ? str(word(w, i)->text()) : "-");
        return shown;
    }
    bool panelShown(QWidget* w) {
        const bool heading = child(w, u"lblMotsFaux"_s)->isVisible();
        // The heading and the button must appear and vanish together. A fatal assertion cannot be
        // used here because the function returns a value.
        EXPECT_EQ(child(w, u"cmdR"_s)->isVisible(), heading);
        return heading;
    }
    void expectCleared(QWidget* w) {
        EXPECT_FALSE(panelShown(w));
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(word(w, i)->isVisible()) << i;
            // At rest the labels are hidden but still hold this word, so whether a slot is in use
            // must be read from its visibility and not from its text.
            EXPECT_EQ(str(word(w, i)->text()), "anticonstitutionnel") << i;
        }
    }
};

using Words = std::vector<std::string>;

// Level 19E on its first item, its dots pressed, ready for an answer.
QWidget* SentenceExercise::firstItemOf19E() {
    // The list is written before the program starts. The result is null when the level is refused,
    // so callers check it before using the window.
    folder.write(u"Fichier19E.txt"_s,
                 sentenceList("masc sing", "fém plur", "Le chat", "Les ..... sont ..... .", "Les chattes"));
    startProgram();
    QWidget* w = open(u"19E"_s);
    if (w) click(w, u"cmdEffacer"_s);
    return w;
}

// A wrong first word shows in the first slot, at the left of the panel.
TEST_F(SentenceExercise, AWrongFirstWordShowsInTheFirstSlot) {
    QWidget* w = firstItemOf19E();
    ASSERT_NE(w, nullptr);
    // The expected answer is "Les chattes1 sont noires."; only the capital of the first word
    // differs, so the comparison is sensitive to case and slot 0 alone is filled.
    box(w)->setText(u"les chattes1 sont noires."_s);
    click(w, u"cmdValider"_s);
    EXPECT_EQ(panel(w), (Words{"les", "-", "-", "-", "-"}));
    EXPECT_LT(word(w, 0)->x(), child(w, u"cmdR"_s)->x());
}

// A word longer than its slot is shown whole, in a smaller font if need be,
// never cut in the middle; the words of the first row stay clear of "Règles".
TEST_F(SentenceExercise, LongWrongWordsAreShownWhole) {
    QWidget* w = firstItemOf19E();
    ASSERT_NE(w, nullptr);
    box(w)->setText(u"Extraordinairementlongues anticonstitutionnellement sont extraordinairement noires."_s);
    click(w, u"cmdValider"_s);
    // Five words are set against the four of "Les chattes1 sont noires.". The third, "sont",
    // matches and stays hidden. The fifth, "noires.", shows although the sentence does end with
    // that word, because the fourth position is where it is expected.
    EXPECT_EQ(panel(w), (Words{"Extraordinairementlongues", "anticonstitutionnellement", "-",
                               "extraordinairement", "noires."}));
    for (int i : {0, 1, 3, 4}) {
        QLabel* shown = word(w, i);
        EXPECT_GE(shown->contentsRect().width(), QFontMetrics(shown->font()).horizontalAdvance(shown->text()))
            << str(shown->text());
    }
    EXPECT_LE(word(w, 1)->geometry().right(), child(w, u"cmdR"_s)->geometry().left());
}

// Plays a complete series with each kind of miss: item 1 corrected at the second try, item 2
// missed twice, item 3 corrected, the others right at once. It then compares both results files in
// full, byte for byte.
TEST_F(SentenceExercise, WholeSeriesOf19E) {
    folder.write(u"Fichier19E.txt"_s,
                 sentenceList("masc sing", "fém plur", "Le chat", "Les ..... sont ..... .", "Les chattes"));
    startProgram();
    openSpy();
    QWidget* w = open(u"19E"_s);
    ASSERT_NE(w, nullptr);
    // Sentence levels have no help button and neither of the two error labels. findChild() is
    // called directly because null is the expected result.
    for (const char16_t* absent : {u"cmdAide", u"lblErreur", u"lblMessBr"})
        EXPECT_EQ(w->findChild<QWidget*>(QString::fromUtf16(absent)), nullptr)
            << str(QString::fromUtf16(absent));
    EXPECT_EQ(str(text(w, u"Label1"_s)), "masc sing");
    EXPECT_EQ(str(text(w, u"Label2"_s)), "fém plur");
    EXPECT_EQ(child(w, u"cmdValider"_s)->y(), 4860 / 15);  // layout B
    EXPECT_EQ(child(w, u"cmdSuivant"_s)->y(), 5663 / 15);
    EXPECT_TRUE(child(w, u"Shape3"_s)->isVisible());
    expectCleared(w);

    // Item 1: the dots and their blanks go, the caret before the full stop.
    click(w, u"cmdEffacer"_s);
    // Each run of dots goes with one blank, so "Les ..... sont ..... ." becomes "Les sont ." with
    // single blanks left between the parts.
    EXPECT_EQ(str(box(w)->text()), "Les sont .");
    EXPECT_EQ(box(w)->cursorPosition(), box(w)->text().size() - 1);
    box(w)->setText(u"Les chatte1 sont noire."_s);
    click(w, u"cmdValider"_s);
    EXPECT_TRUE(panelShown(w));
    EXPECT_EQ(panel(w), (Words{"-", "chatte1", "-", "noire.", "-"}));
    EXPECT_EQ(child<ShapeFrame>(w, u"Shape2"_s)->borderColor(), QColor(0, 0, 255));
    EXPECT_FALSE(box(w)->isReadOnly());
    EXPECT_EQ(str(box(w)->text()), "Les chatte1 sont noire.");
    // "Règles" opens the rules window and leaves this window as it was.
    click(w, u"cmdR"_s);
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(str(pages->at(0).at(0).toString()), "frmRègles");
    QWidget* rules = openWindow(u"frmRègles"_s);
    ASSERT_NE(rules, nullptr);
    EXPECT_FALSE(rules->isModal());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(panelShown(w));
    EXPECT_EQ(panel(w), (Words{"-", "chatte1", "-", "noire.", "-"}));
    EXPECT_EQ(str(box(w)->text()), "Les chatte1 sont noire.");
    EXPECT_TRUE(child(w, u"cmdValider"_s)->isEnabled());
    box(w)->setText(u"Les chattes1 sont noires."_s);
    click(w, u"cmdValider"_s);
    expectCleared(w);
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "5");
    click(w, u"cmdSuivant"_s);
    expectCleared(w);

    // Item 2: a blank added at the end is an empty fifth word; then a second miss.
    answer(w, u"Les chattes2 sont noires. "_s);
    // The four words are right; the blank at the end opens a fifth, empty word with nothing to
    // match, so slot 4 is visible with an empty text.
    EXPECT_EQ(panel(w), (Words{"-", "-", "-", "-", ""}));
    answer(w, u"Les chats2 sont noirs."_s);
    expectCleared(w);
    EXPECT_EQ(str(box(w)->text()), "Les chattes2 sont noires.");
    EXPECT_EQ(box(w)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(box(w)->isReadOnly());
    EXPECT_TRUE(child(w, u"lblMotDép"_s)->isVisible());
    EXPECT_EQ(child<ShapeFrame>(w, u"Shape2"_s)->borderColor(), QColor(Qt::black));
    EXPECT_FALSE(child(w, u"cmdValider"_s)->isEnabled());
    click(w, u"cmdSuivant"_s);
    expectCleared(w);
    EXPECT_EQ(box(w)->palette().color(QPalette::Text), QColor(0, 0, 255));

    // Item 3: the pupil types the text the word labels hold at rest.
    answer(w, u"Les anticonstitutionnel sont noires."_s);
    // The typed word equals the resting text of the labels. It must still be shown as wrong, which
    // fails if the window compares texts to decide which labels to show.
    EXPECT_EQ(panel(w), (Words{"-", "anticonstitutionnel", "-", "-", "-"}));
    answer(w, u"Les chattes3 sont noires."_s);
    click(w, u"cmdSuivant"_s);

    for (int n = 4; n <= 10; ++n) {
        answer(w, u"Les chattes%1 sont noires."_s.arg(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    // Items 1 and 3 give 5 each, item 2 gives nothing and the seven others give 70: 80 in all, low
    // enough for the complete results to be written.
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "80");
    const std::string header = "   19E         80         " + todayText();
    EXPECT_EQ(folder.read(u"Zoé.txt"_s), crlf({header}));
    std::vector<std::string> complete{header, ""};
    // The file keeps the first answers exactly as typed, including the blank that ends the second.
    // The later "Les chats2 sont noirs." of item 2 must not appear in it.
    const std::string firstAnswers[] = {"Les chatte1 sont noire.", "Les chattes2 sont noires. ",
                                        "Les anticonstitutionnel sont noires."};
    for (int n = 1; n <= 10; ++n) {
        const std::string k = std::to_string(n);
        const std::string right = "Les chattes" + k + " sont noires.";
        complete.insert(complete.end(),
                        {"Le chat" + k + " est noir.", n <= 3 ? firstAnswers[n - 1] : right, right, ""});
    }
    EXPECT_EQ(folder.read(u"Zoé NIVEAU 19E.txt"_s), crlf(complete));
}

// Level 18J in erased-phrase mode is shown and recorded as 38J, while its word list is still read
// from the file of 18J. The same word panel is used, and the phrase must come back with it after a
// miss and stay there while the rules window is open.
TEST_F(SentenceExercise, WholeSeriesOf38JInErasedPhraseMode) {
    folder.write(u"Fichier18J.txt"_s,
                 wordList("masculin", "un petit chat", "..... ..... .....", "une petite chatte"));
    startProgram();
    teacher([](session::MenuState& m) { m.clickErasedMode(); });
    openSpy();
    QWidget* w = open(u"18J"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(text(w, u"lblNiveau"_s)), "Niveau 38J");
    EXPECT_EQ(str(text(w, u"Label1"_s)), "masculin");
    EXPECT_EQ(str(text(w, u"Label2"_s)), "féminin");
    auto* dots = child<QPushButton>(w, u"cmdEffacer"_s);
    EXPECT_EQ(str(dots->text()), "Effacer les ..... et le GN Départ");
    EXPECT_EQ(dots->y(), 3480 / 15);  // never moved on these levels
    EXPECT_LE(dots->font().pointSize(), 12);
    EXPECT_EQ(child(w, u"cmdValider"_s)->y(), 4860 / 15);
    EXPECT_EQ(child(w, u"cmdSuivant"_s)->y(), 5663 / 15);
    expectCleared(w);

    // Item 1: the box empties, the phrase goes; wrong twice.
    click(w, u"cmdEffacer"_s);
    EXPECT_TRUE(box(w)->text().isEmpty());
    EXPECT_FALSE(child(w, u"lblMotDép"_s)->isVisible());
    box(w)->setText(u"une petit chatte1"_s);
    click(w, u"cmdValider"_s);
    EXPECT_EQ(panel(w), (Words{"-", "petit", "-", "-", "-"}));
    EXPECT_TRUE(child(w, u"lblMotDép"_s)->isVisible());  // the starting phrase comes back
    click(w, u"cmdR"_s);
    EXPECT_NE(openWindow(u"frmRègles"_s), nullptr);
    EXPECT_TRUE(child(w, u"lblMotDép"_s)->isVisible());
    EXPECT_EQ(panel(w), (Words{"-", "petit", "-", "-", "-"}));
    box(w)->setText(u"la petite chatte1"_s);
    click(w, u"cmdValider"_s);
    expectCleared(w);
    EXPECT_EQ(str(box(w)->text()), "une petite chatte1");
    EXPECT_EQ(box(w)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(child(w, u"lblMotDép"_s)->isVisible());
    click(w, u"cmdSuivant"_s);
    expectCleared(w);
    // "Suivant" locks "Valider" again, so the phrase cannot stay in view while the pupil answers:
    // pressing the dots button is what hides it.
    EXPECT_FALSE(child(w, u"cmdValider"_s)->isEnabled());  // the dots button first

    // Item 2: right at the second try.
    answer(w, u"une petite chatte"_s);
    EXPECT_EQ(panel(w), (Words{"-", "-", "chatte", "-", "-"}));
    answer(w, u"une petite chatte2"_s);
    expectCleared(w);
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "5");
    click(w, u"cmdSuivant"_s);
    for (int n = 3; n <= 10; ++n) {
        answer(w, u"une petite chatte%1"_s.arg(n));
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    // Item 1 was missed twice, item 2 was right at the second try and eight were right at once: 0
    // + 5 + 80 = 85.
    EXPECT_EQ(str(text(w, u"lblNbPoints"_s)), "85");
    const std::string header = "   38J         85         " + todayText();
    EXPECT_EQ(folder.read(u"Zoé.txt"_s), crlf({header}));
    std::vector<std::string> complete{header, ""};
    for (int n = 1; n <= 10; ++n) {
        const std::string k = std::to_string(n);
        const std::string right = "une petite chatte" + k;
        const std::string first = n == 1 ? "une petit chatte1" : n == 2 ? "une petite chatte" : right;
        complete.insert(complete.end(), {"un petit chat" + k, first, right, ""});
    }
    EXPECT_EQ(folder.read(u"Zoé NIVEAU 38J.txt"_s), crlf(complete));
    // No file may be left under the code that was opened; the results belong to 38J alone.
    EXPECT_EQ(folder.read(u"Zoé NIVEAU 18J.txt"_s), "<missing>");
}

// The sentence levels keep the other levels' safety: no pupil, nothing recorded.
TEST_F(SentenceExercise, NoPupilMeansNothingRecorded) {
    folder.write(u"DEFAUT.txt"_s, "CM1\r\n\r\n");
    folder.write(u"Fichier19C.txt"_s, wordList("masculin singulier", "Le chat est noir",
                                               "La ..... est ......", "La chatte est noire."));
    startProgram();
    QWidget* w = open(u"19C"_s);
    ASSERT_NE(w, nullptr);
    for (int n = 1; n <= 10; ++n) {
        click(w, u"cmdEffacer"_s);
        // The list's number follows the full stop here, so the caret stands before that number.
        // The steps are written out instead of calling answer() so that the caret can be checked
        // between them.
        EXPECT_EQ(box(w)->cursorPosition(), box(w)->text().size() - 1);
        box(w)->setText(u"La chatte est noire."_s + QString::number(n));
        click(w, u"cmdValider"_s);
        if (n < 10) click(w, u"cmdSuivant"_s);
    }
    EXPECT_EQ(str(folder.messages.back().title), "Erreur");
    EXPECT_NE(lastMessage().find("aucun élève n'est choisi"), std::string::npos);
    EXPECT_FALSE(QFile::exists(folder.file(u".txt"_s)));
}

TEST_F(SentenceExercise, IncompleteWordListOfRecordShapeBDoesNotOpen) {
    QByteArray bytes =
        sentenceList("masc sing", "masc plur", "Le chou-fleur", "Les ..... sont ..... .", "Les choux-fleurs");
    // Cuts before the phrase of item 8, leaving seven whole records and the blank line and two
    // labels of the eighth. With six lines per record the count must still come to 7.
    bytes.truncate(bytes.indexOf("Le chou-fleur8 "));
    folder.write(u"Fichier20E.txt"_s, bytes);
    startProgram();
    EXPECT_EQ(open(u"20E"_s), nullptr);
    EXPECT_NE(lastMessage().find("Fichier20E.txt est incomplet\u202F: il ne contient que 7 question(s)"),
              std::string::npos);
}

// A result is written at the end of a series, not item by item, so closing after one right answer
// leaves no file. The deferred deletion is forced so that opening the level again builds a new
// window, which starts at item 1.
TEST_F(Exercise, ClosingMidSeriesRecordsNothing) {
    startProgram();
    QWidget* w = open(u"3"_s);
    answer(w, u"les chats1"_s);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow(u"frmNiveau3"_s), nullptr);
    EXPECT_FALSE(QFile::exists(folder.file(u"Zoé.txt"_s)));
    QWidget* again = open(u"3"_s);  // a closed window starts afresh
    EXPECT_EQ(str(text(again, u"lblNbEssais"_s)), "1");
}

}  // namespace
}  // namespace motavia::ui

namespace motavia::ui {
namespace {

// Every level opens with the shipped word lists, and its first item is won
// by typing, after the dots button, what each gap of the box still needs,
// starting where the caret stands.
TEST(ShippedContent, EveryLevelPlays) {
    motavia::testing::WorkingFolder folder;
    folder.copyContent();
    folder.write(QStringLiteral("DEFAUT.txt"), "CM1\r\nZo\xE9\r\n");
    Session session;
    StartWindow start(wired(session));
    // The fixed draw of the fixture is not set here, so the test cannot know which item comes
    // first. It reads the current item from the window's own series and works out the answer from
    // it.
    for (const exercise::LevelSettings& level : exercise::levelSettings()) {
        const QString code = qs(level.visible);
        SCOPED_TRACE(level.visible);
        openExerciseWindow(session, code);
        QWidget* w = motavia::testing::openWindow(u"frmNiveau"_s + code);
        ASSERT_NE(w, nullptr);
        auto* window = static_cast<ExerciseWindow*>(w);
        const exercise::Item& item = window->series().current();
        EXPECT_FALSE(item.phrase.empty());
        EXPECT_EQ(str(child<QLabel>(w, u"lblMotDép"_s)->text()), item.phrase);
        child<QPushButton>(w, u"cmdEffacer"_s)->click();
        // The plan splits the template into the pieces that stay and the fills that go between
        // them, one fill fewer than pieces. No value means that the template and the expected
        // answer do not fit together, and the message then prints both.
        const auto plan = exercise::completion(level.dots, item.answerTemplate, item.expected);
        ASSERT_TRUE(plan.has_value()) << item.answerTemplate << " / " << item.expected;
        // Where each gap stands in the box, in the box's own characters.
        QLineEdit* box = child<QLineEdit>(w, u"txtMotFin"_s);
        std::vector<int> gaps;
        QString left;
        for (std::size_t i = 0; i + 1 < plan->pieces.size(); ++i) {
            left += qs(plan->pieces[i]);
            // A gap stands where the pieces before it end: pieces of 4, 5 and 1 characters put
            // gaps at 4 and 9. The sum is taken on the converted text because the box counts its
            // own characters, and an accented letter can take more than one byte in the list's
            // string.
            gaps.push_back(static_cast<int>(left.size()));
        }
        left += qs(plan->pieces.back());
        ASSERT_EQ(box->text(), left);
        EXPECT_EQ(box->cursorPosition(), gaps[plan->caretGap]);
        // Filled from the last gap to the first, so that an insertion never moves a gap still to
        // be filled. With gaps at 4 and 9, putting 7 characters in at 4 first would push the other
        // to 16. The decrement inside the condition stops the unsigned index at zero.
        for (std::size_t i = gaps.size(); i-- > 0;) {
            box->setCursorPosition(gaps[i]);
            box->insert(qs(plan->fills[i]));
        }
        child<QPushButton>(w, u"cmdValider"_s)->click();
        EXPECT_EQ(str(child<QLabel>(w, u"lblNbPoints"_s)->text()), "10");
        w->close();
    }
    // Messages are collected over all the levels, so a single warning or refusal anywhere in the
    // loop shows up here.
    EXPECT_TRUE(folder.messages.empty());
}

}  // namespace
}  // namespace motavia::ui

namespace motavia::ui {
namespace {

using motavia::testing::str;

// In erased-phrase mode the dots button's long caption is wrapped, never cut,
// and stays at a size a child can read, on every level's layout.
TEST(DotsButton, ErasedModeCaptionFitsOnEveryLevel) {
    motavia::testing::WorkingFolder folder;
    folder.copyContent();
    folder.write(QStringLiteral("DEFAUT.txt"), "CM1\r\nZo\xE9\r\n");
    Session session;
    StartWindow start(wired(session));
    // The mode is set once, before the loop, and stays on for each window opened afterwards. The
    // password comes first, as in the fixture's teacher().
    session.changeMenus([](session::MenuState& m) {
        m.rightPassword(true, true);
        m.clickErasedMode();
    });
    for (const exercise::LevelSettings& level : exercise::levelSettings()) {
        // Levels without an erased-phrase code keep the short caption, so there is nothing to
        // measure on them.
        if (!catalogue::erasedCode(level.visible)) continue;
        SCOPED_TRACE(level.visible);
        QWidget* w = openExerciseWindow(session, qs(level.visible));
        ASSERT_NE(w, nullptr);
        auto* dots = w->findChild<QPushButton*>(u"cmdEffacer"_s);
        ASSERT_NE(dots, nullptr);
        EXPECT_EQ(str(dots->text()), "Effacer les ..... et le GN Départ");
        // The caption is measured with the button's own font and size, so a smaller font could
        // make it fit; the next check sets the limit to that at 10 points.
        EXPECT_TRUE(wrappedCaptionFits(dots->text(), dots->font(), dots->size()));
        EXPECT_GE(dots->font().pointSize(), 10);
        w->close();
    }
}

}  // namespace
}  // namespace motavia::ui
