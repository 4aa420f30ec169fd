/*
 * Drives the start window through its menu entries and buttons, then checks what it shows, what it
 * enables and what it writes to disk. A test makes its WorkingFolder and the files start-up should
 * find before it builds the Session and the StartWindow, and that order also makes the folder
 * outlive both. Menu commands are fetched by object name through act and triggered. The teacher's
 * commands need teacherMode just before them, since using one ends the mode. Message boxes are
 * collected in folder.messages, so a test can count them or read the last one.
 */
#include "start/ui/start_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/ui/rtf_view.h"
#include "platform/ui/shape.h"
#include "session/ui/session.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::str;
using motavia::testing::tick;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// An unknown name is recorded as a failure, but the null pointer is still returned: gtest's ASSERT
// macros cannot leave a function that returns a value. The table loop in MenuBarTextsAndStates
// skips such an entry.
QAction* act(StartWindow& w, const QString& name) {
    QAction* a = w.action(name);
    EXPECT_NE(a, nullptr) << str(name);
    return a;
}

// The colours come from the label's palette and not from drawn pixels, so they can be checked on a
// window that was never shown.
QColor textColour(QLabel* label) { return label->palette().color(QPalette::WindowText); }
QColor backColour(QLabel* label) { return label->palette().color(QPalette::Window); }

// Enters teacher mode as the password dialog will.
void teacherMode(StartWindow& w) {
    // The two flags say whether a pupil and a class are chosen at the moment of the call, so the
    // names must already be restored. The mode does not last: call this again before each teacher
    // command.
    w.session().changeMenus([&](session::MenuState& m) {
        m.rightPassword(!w.session().currentPupil().isEmpty(), !w.session().currentClass().isEmpty());
    });
}

// Gives the captions in button order, with "-" for a hidden button, so that one comparison covers
// both text and visibility.
std::vector<std::string> levelCaptions(const StartWindow& w) {
    std::vector<std::string> captions;
    // The object names cmd1 to cmd10 stay fixed while the captions change: in the erased mode cmd3
    // reads "23".
    for (int i = 1; i <= 10; ++i) {
        auto* b = child<QPushButton>(&w, u"cmd"_s + QString::number(i));
        // isVisibleTo asks whether the button would show if the window did, so the result does not
        // depend on the window being on screen.
        captions.push_back(b->isVisibleTo(&w) ? str(b->text()) : "-");
    }
    return captions;
}

// With no DEFAUT.txt there is no pupil: levels and results are closed, and the RTBCONS pane is
// shown while cmdSuite is hidden. StartWithDefaultPupil checks the opposite state.
TEST(StartWindow, FirstStartInAnEmptyFolder) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    w.show();
    EXPECT_EQ(str(w.objectName()), "frmDébut");
    EXPECT_EQ(str(w.windowTitle()), "MOTAVIA   2007     Début");
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(child<QPushButton>(&w, u"cmd"_s + QString::number(i))->isEnabled());
    EXPECT_FALSE(child(&w, u"cmdSuite"_s)->isVisible());
    EXPECT_TRUE(child(&w, u"RTBCONS"_s)->isVisible());
    EXPECT_FALSE(child(&w, u"RTBGNDEPART"_s)->isVisible());
    EXPECT_FALSE(act(w, u"mnuLectRésultElève"_s)->isEnabled());
    EXPECT_FALSE(act(w, u"mnuLireResComp"_s)->isEnabled());
    // The folder began empty, so start-up itself wrote the threshold file.
    EXPECT_EQ(folder.read(u"SEUIL.txt"_s), "90\r\n");
    EXPECT_TRUE(act(w, u"mnuSeuil90"_s)->isChecked());
    EXPECT_EQ(str(child<QLabel>(&w, u"Label1"_s)->text()), "GN Départ visible");
    EXPECT_TRUE(child<QLabel>(&w, u"lblNomElève"_s)->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(&w, u"lblClasse"_s)->text().isEmpty());
    EXPECT_TRUE(folder.messages.empty());  // start-up never shows a message
    // Missing title panes are simply empty.
    EXPECT_TRUE(child<RtfView>(&w, u"RTB(0)"_s)->toPlainText().isEmpty());
}

TEST(StartWindow, MenuBarTextsAndStates) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    // One row per entry, with its state in a folder without a pupil and before any password. The
    // text includes the & that marks the underlined letter.
    const struct {
        const char* name;
        const char* text;
        bool enabled;
        bool checked;
    } entries[] = {
        {"mnuFichier", "&Fichier", true, false},
        {"mnuSons", "&Sons", true, false},
        {"mnuChanger", "Visualiser et changer des mots d'un niveau", false, false},
        {"mnuEntChoixElève", "Entrée et choix des &noms d'élèves", true, false},
        {"mnuSuppRésultatsElèves", "Suppression des résultats de &tous les élèves de la classe choisie",
         false, false},
        {"mnuMétierEre", "dont le féminin se termine par ère ou enne ou onne", true, false},
        {"mnuFémAdjr", "la lettre r (er, ir, eur)", true, false},
        {"mnuBoutonPoints", "Utiliser le bouton pour effacer les points qui remplacent les mots", false,
         true},
        {"mnuBoutonPointsMots", "Utiliser le BOUTON pour effacer les POINTS et les MOTS DE DEPART", false,
         false},
        {"mnuSeuilEnreg", "Enregistrer les résultats complets si le bilan est inférieur à", false, false},
        {"mnuSeuil70", "70", true, false},
        {"mnuListesEtendues", "Pouvoir visualiser les listes étendues sur certaines pages de Règles", false,
         true},
        {"mnuMotDePasse", "Saisie du mot de passe", true, false},
        {"mnuDoc", "Documentation", true, false},
        {"mnuApropos", "&A propos de Motavia", true, false},
    };
    for (const auto& e : entries) {
        QAction* a = act(w, QString::fromUtf8(e.name));
        // act has already recorded the failure; going on to the next row keeps the remaining
        // entries checked.
        if (!a) continue;
        EXPECT_EQ(str(a->text()), e.text) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
        EXPECT_EQ(a->isChecked(), e.checked) << e.name;
        // The letters marked with & are menu mnemonics, which Qt keeps apart from an action's
        // shortcut, so this must be empty even for "&Fichier".
        EXPECT_TRUE(a->shortcut().isEmpty()) << e.name;
    }
    // Top-level order, submenus and separators.
    QStringList top;
    // Object names are compared as a list, so a menu added, removed or moved on the bar fails
    // here.
    for (QAction* a : w.menuBar()->actions()) top << a->objectName();
    EXPECT_EQ(top, (QStringList{u"mnuFichier"_s, u"mnuElèves"_s, u"mnuRègles"_s, u"mnuOptions"_s, u"mnuMDP"_s,
                                u"mnuDoc"_s, u"mnuInfos"_s}));
    EXPECT_EQ(act(w, u"mnuDoc"_s)->menu(), nullptr);  // a command on the bar itself
    QMenu* metiers = child<QMenu>(&w, u"mnuMétiers"_s);
    ASSERT_NE(metiers, nullptr);
    EXPECT_EQ(metiers->actions().size(), 3);
    // child finds the menu by name alone; the parent check is what pins it as a submenu of
    // mnuMascFémNoms.
    EXPECT_EQ(metiers->parent(), child<QMenu>(&w, u"mnuMascFémNoms"_s));
    EXPECT_TRUE(act(w, u"mnuSép4"_s)->isSeparator());
    QStringList thresholds;
    for (QAction* a : child<QMenu>(&w, u"mnuSeuilEnreg"_s)->actions()) thresholds << a->text();
    EXPECT_EQ(thresholds, (QStringList{u"95"_s, u"90"_s, u"85"_s, u"80"_s, u"75"_s, u"70"_s}));
}

TEST(StartWindow, StartWithDefaultPupil) {
    WorkingFolder folder;
    folder.copyContent();
    // The class is on the first line and the pupil on the second. The single byte E9 must come
    // back as the "é" of "Zoé Martin".
    folder.write(u"DEFAUT.txt"_s, "CM1 B\r\nZo\xE9 Martin\r\n");
    Session session;
    StartWindow w(wired(session));
    w.show();
    EXPECT_EQ(str(w.session().currentClass()), "CM1 B");
    EXPECT_EQ(str(w.session().currentPupil()), "Zoé Martin");
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(child<QPushButton>(&w, u"cmd"_s + QString::number(i))->isEnabled());
    EXPECT_TRUE(child(&w, u"cmdSuite"_s)->isVisible());
    EXPECT_FALSE(child(&w, u"RTBCONS"_s)->isVisible());
    EXPECT_TRUE(act(w, u"mnuLectRésultElève"_s)->isEnabled());
    EXPECT_TRUE(act(w, u"mnuLireResComp"_s)->isEnabled());
    // A chosen pupil is not enough for this entry; ResultsEntriesOpenTheirWindows reaches it after
    // teacherMode.
    EXPECT_FALSE(act(w, u"mnuImpResComp"_s)->isEnabled());
    // The shipped title panes are loaded and read-only.
    auto* pane = child<RtfView>(&w, u"RTB(7)"_s);
    EXPECT_FALSE(pane->toPlainText().isEmpty());
    EXPECT_TRUE(pane->isReadOnly());
}

// A damaged default-pupil file still starts the program. Names that could
// not name files are not restored: the no-pupil look, and one message.
TEST(StartWindow, DamagedDefaultPupilFilesStillStart) {
    // An empty file and one with a class but no pupil count as restored: the levels open and no
    // message appears. Control bytes, a name of 100000 characters and a slash are refused.
    const struct {
        QByteArray bytes;
        bool restored;
    } cases[] = {
        {QByteArray(""), true},
        {QByteArray("CE2"), true},
        {QByteArray("\x00\xFF\x90\r\n\x01\x02", 6), false},
        {QByteArray(100000, 'x'), false},
        {QByteArray("a/b\r\nZo\xE9\r\n"), false},
    };
    for (const auto& c : cases) {
        // Only the first 20 bytes go into the trace, because one case is 100000 bytes long.
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        // A new folder and session for each case, so that the message count starts from zero and
        // no names carry over.
        WorkingFolder folder;
        folder.write(u"DEFAUT.txt"_s, c.bytes);
        Session session;
        StartWindow w(wired(session));
        w.show();
        EXPECT_EQ(child(&w, u"cmdSuite"_s)->isVisible(), c.restored);
        EXPECT_EQ(child<QPushButton>(&w, u"cmd3"_s)->isEnabled(), c.restored);
        EXPECT_EQ(folder.messages.size(), c.restored ? 0U : 1U);
        // back() may only be called on a list that is not empty, and only the refused cases have a
        // message to read.
        if (!c.restored) {
            EXPECT_NE(str(folder.messages.back().text).find("DEFAUT.txt"), std::string::npos);
            EXPECT_TRUE(child<QLabel>(&w, u"lblClasse"_s)->text().isEmpty());
            EXPECT_TRUE(child<QLabel>(&w, u"lblNomElève"_s)->text().isEmpty());
        }
    }
}

// Each pane is read on its own: a bad file leaves that pane empty, or with the text read so far,
// without a message and without stopping the others.
TEST(StartWindow, DamagedOrUnreadablePanesAreEmpty) {
    WorkingFolder folder;
    folder.copyContent();
    folder.write(u"TITNIV1.rtf"_s, QByteArray(5000, '{'));                 // never closed
    folder.write(u"TITNIV2.rtf"_s, "{\\rtf1\\ansi {\\b Le d\\'e9termin");  // cut short
    // The length is given because the first byte is zero and would end a plain C string at once: 3
    // bytes plus the 7 of " binary" make 10.
    folder.write(u"TITNIV3.rtf"_s, QByteArray("\x00\x01\xFF binary", 10));
    // The shipped file has to go first, since mkdir fails when the name is taken.
    QFile::remove(folder.file(u"ConsDéb.rtf"_s));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"ConsDéb.rtf"_s));  // a folder where a file should be
    Session session;
    StartWindow w(wired(session));
    w.show();
    EXPECT_TRUE(child<RtfView>(&w, u"RTB(0)"_s)->toPlainText().isEmpty());
    // Files are numbered from 1 and panes from 0, so TITNIV2.rtf is in RTB(1). The text before the
    // cut is kept, with \'e9 read as "é".
    EXPECT_TRUE(child<RtfView>(&w, u"RTB(1)"_s)->toPlainText().startsWith(u"Le détermin"_s));
    EXPECT_TRUE(child<RtfView>(&w, u"RTB(2)"_s)->toPlainText().isEmpty());
    EXPECT_TRUE(child<RtfView>(&w, u"RTBCONS"_s)->toPlainText().isEmpty());
    EXPECT_FALSE(child<RtfView>(&w, u"RTB(3)"_s)->toPlainText().isEmpty());  // the others still load
    EXPECT_TRUE(folder.messages.empty());
}

TEST(StartWindow, ThresholdIsBackToNinetyAtEveryStart) {
    WorkingFolder folder;
    {
        // The inner block destroys the first window and session while the folder stays, so the
        // second start finds "75" on disk and must replace it with "90".
        Session session;
        StartWindow w(wired(session));
        teacherMode(w);
        act(w, u"mnuSeuil75"_s)->trigger();
        EXPECT_EQ(folder.read(u"SEUIL.txt"_s), "75\r\n");
        EXPECT_TRUE(act(w, u"mnuSeuil75"_s)->isChecked());
        EXPECT_FALSE(act(w, u"mnuSeuil90"_s)->isChecked());
        EXPECT_FALSE(act(w, u"mnuSeuilEnreg"_s)->isEnabled());  // password needed again
    }
    Session session_again;
    StartWindow again(session_again);
    EXPECT_EQ(folder.read(u"SEUIL.txt"_s), "90\r\n");
    EXPECT_TRUE(again.action(u"mnuSeuil90"_s)->isChecked());
}

TEST(StartWindow, ErasedModeRelabelsTheWindow) {
    WorkingFolder folder;
    folder.copyContent();
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    Session session;
    StartWindow w(wired(session));
    w.show();
    auto* mode = child<QLabel>(&w, u"Label1"_s);
    EXPECT_EQ(levelCaptions(w),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

    teacherMode(w);
    // The dots button starts checked. Turning it off here is what lets the later check show that
    // the erased mode turns it on again.
    act(w, u"mnuBoutonPoints"_s)->trigger();  // dots button off first
    teacherMode(w);
    act(w, u"mnuBoutonPointsMots"_s)->trigger();
    // Levels 1 and 2 have no button in this mode, and the others gain 20: cmd3 reads "23" and
    // cmd10 reads "30".
    EXPECT_EQ(levelCaptions(w),
              (std::vector<std::string>{"-", "-", "23", "24", "25", "26", "27", "28", "29", "30"}));
    EXPECT_FALSE(child(&w, u"RTB(0)"_s)->isVisible());
    EXPECT_FALSE(child(&w, u"RTB(1)"_s)->isVisible());
    auto* erasedPane = child<RtfView>(&w, u"RTBGNDEPART"_s);
    EXPECT_TRUE(erasedPane->isVisible());
    EXPECT_FALSE(erasedPane->toPlainText().isEmpty());
    EXPECT_EQ(str(mode->text()), "GN Départ effacé");
    EXPECT_EQ(backColour(mode), colours::kModeRed);
    EXPECT_TRUE(act(w, u"mnuBoutonPoints"_s)->isChecked());  // turned on with the mode
    EXPECT_FALSE(act(w, u"mnuImpResComp"_s)->isEnabled());

    teacherMode(w);
    // The same entry switches the mode off again, and captions, panes and label must all return.
    act(w, u"mnuBoutonPointsMots"_s)->trigger();
    EXPECT_EQ(levelCaptions(w),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_FALSE(erasedPane->isVisible());
    EXPECT_TRUE(child(&w, u"RTB(0)"_s)->isVisible());
    EXPECT_EQ(str(mode->text()), "GN Départ visible");
    EXPECT_EQ(backColour(mode), colours::kCyan);
    EXPECT_TRUE(act(w, u"mnuBoutonPoints"_s)->isChecked());  // and left on
}

TEST(StartWindow, ExtendedListsOptionDisablesThePupilResults) {
    WorkingFolder folder;
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    Session session;
    StartWindow w(wired(session));
    teacherMode(w);
    // The option starts checked, so this first trigger turns it off, and the pupil results entry
    // closes with it.
    act(w, u"mnuListesEtendues"_s)->trigger();
    EXPECT_FALSE(act(w, u"mnuListesEtendues"_s)->isChecked());
    EXPECT_FALSE(act(w, u"mnuLectRésultElève"_s)->isEnabled());
    EXPECT_TRUE(act(w, u"mnuLireResComp"_s)->isEnabled());
    // Open only to the teacher: the trigger above has already ended the mode.
    EXPECT_FALSE(act(w, u"mnuChanger"_s)->isEnabled());
}

TEST(StartWindow, SoundsToggleWithoutPassword) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    act(w, u"mnuSons"_s)->trigger();
    EXPECT_TRUE(act(w, u"mnuSons"_s)->isChecked());
    EXPECT_TRUE(w.session().menus().sounds());
    act(w, u"mnuSons"_s)->trigger();
    EXPECT_FALSE(w.session().menus().sounds());
}

TEST(StartWindow, ClicksNeverLeaveAStrayCheckMark) {
    WorkingFolder folder;
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    Session session;
    StartWindow w(wired(session));
    EXPECT_FALSE(act(w, u"mnuLectRésultElève"_s)->isCheckable());
    // No teacherMode here: reading the complete results needs a pupil but no password.
    act(w, u"mnuLireResComp"_s)->trigger();  // its mark tells the level chooser its use
    EXPECT_TRUE(act(w, u"mnuLireResComp"_s)->isChecked());
    QWidget* chooser = motavia::testing::openWindow(u"ChoixNiveau"_s);
    ASSERT_NE(chooser, nullptr);
    // Leaving the chooser without a choice must clear the mark, or the entry would look still in
    // use.
    child<QPushButton>(chooser, u"cmdRetour"_s)->click();
    EXPECT_FALSE(act(w, u"mnuLireResComp"_s)->isChecked());
    teacherMode(w);
    // Triggering a checkable action normally flips its mark; a threshold chosen twice must not end
    // up with none checked.
    act(w, u"mnuSeuil90"_s)->trigger();  // the checked threshold again stays checked
    EXPECT_TRUE(act(w, u"mnuSeuil90"_s)->isChecked());
    EXPECT_EQ(folder.read(u"SEUIL.txt"_s), "90\r\n");
}

// Two ticks make a full cycle. Shape5 takes the title's other colour: red while the title is blue,
// blue while it is red.
TEST(StartWindow, TitleBlinksBlueOnTheFirstTick) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    auto* title = child<QLabel>(&w, u"lblTitre"_s);
    auto* shape4 = child<ShapeFrame>(&w, u"Shape4"_s);
    auto* shape5 = child<ShapeFrame>(&w, u"Shape5"_s);
    EXPECT_EQ(str(title->text()), " MOTAVIA ");
    EXPECT_EQ(textColour(title), colours::kTitleRed);
    tick(&w);
    EXPECT_EQ(textColour(title), colours::kTitleBlue);
    EXPECT_EQ(shape4->borderColor(), colours::kYellow);
    EXPECT_EQ(shape5->borderColor(), colours::kTitleRed);
    tick(&w);
    EXPECT_EQ(textColour(title), colours::kTitleRed);
    EXPECT_EQ(shape4->borderColor(), colours::kCyan);
    EXPECT_EQ(shape5->borderColor(), colours::kTitleBlue);
    // The ticks above are driven by the test, so the real pace, 600 milliseconds, is checked on
    // the timer itself.
    EXPECT_EQ(w.findChild<QTimer*>(u"Timer1"_s)->interval(), 600);
}

TEST(StartWindow, QuitButtonEndsTheProgram) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    // The button only emits quitRequested, so the spy can count it while the test process keeps
    // running.
    QSignalSpy quit(&w, &StartWindow::quitRequested);
    w.show();
    w.findChild<QPushButton*>(u"cmdQuitter"_s)->click();
    EXPECT_EQ(quit.count(), 1);
}

// The working folder is gone (deleted under the program): nothing can be
// written there, even by an administrator.
TEST(StartWindow, UnwritableFolderKeepsTheProgramUsable) {
    WorkingFolder folder;
    const QString gone = folder.file(u"gone"_s);
    ASSERT_TRUE(QDir().mkdir(gone));
    // The process must be inside the folder before it is removed: relative paths then lead
    // nowhere, and creating a file fails.
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    Session session;
    StartWindow w(wired(session));
    w.show();
    // Start-up could not write the threshold file either, but says nothing; only the teacher's own
    // choice below brings a message.
    EXPECT_TRUE(folder.messages.empty());
    EXPECT_EQ(w.session().menus().threshold(), 90);
    teacherMode(w);
    act(w, u"mnuSeuil80"_s)->trigger();
    EXPECT_EQ(w.session().menus().threshold(), 80);  // kept in memory
    EXPECT_TRUE(act(w, u"mnuSeuil80"_s)->isChecked());
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages[0].title), "Erreur");
    EXPECT_TRUE(folder.messages[0].text.contains(u"SEUIL.txt"_s));
}

TEST(StartWindow, DocumentationAndAboutOpenFromTheMenuBar) {
    WorkingFolder folder;
    Session session;
    StartWindow w(wired(session));
    w.show();
    act(w, u"mnuDoc"_s)->trigger();
    QWidget* doc = motavia::testing::openWindow(u"frmDoc"_s);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(w.isEnabled());  // the guide may stay open beside the start window

    act(w, u"mnuApropos"_s)->trigger();
    QWidget* about = motavia::testing::openWindow(u"frmApropos"_s);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(w.isEnabled());
    QTest::keyClick(about, Qt::Key_Escape);
    // Lets the closing of the box finish before the start window is checked.
    QApplication::processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(motavia::testing::openWindow(u"frmApropos"_s), nullptr);
}

// Each results entry of the Elèves and Fichier menus opens its window, and
// the three entries of the level chooser open it for their own use.
TEST(StartWindow, ResultsEntriesOpenTheirWindows) {
    WorkingFolder folder;
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nAna\r\n");
    folder.write(u"CLASSES.txt"_s, "CM1\r\n");
    folder.write(u"ELEVESCM1.txt"_s, "Ana\r\n");
    // A results line holds the level, the score and the date, here level 3 with 80.
    folder.write(u"Ana.txt"_s, "   3         80         02/12/2026\r\n");
    Session session;
    StartWindow w(wired(session));
    w.show();

    act(w, u"mnuLectRésultElève"_s)->trigger();
    QWidget* reader = motavia::testing::openWindow(u"frmLecRésElCh"_s);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(w.isEnabled());
    child<QPushButton>(reader, u"cmdFermer"_s)->click();
    EXPECT_TRUE(w.isEnabled());

    const struct {
        const char16_t* entry;
        const char* use;
    } uses[] = {
        {u"mnuChanger", "Visualiser ou changer les mots du niveau"},
        {u"mnuLireResComp", "Lire les résultats complets de l'élève pour le niveau"},
        {u"mnuImpResComp", "Imprimer les résultats complets de l'élève pour le niveau"},
    };
    // The three entries open the same chooser, so its Label1 text and the single checked entry are
    // what tell the uses apart.
    for (const auto& u : uses) {
        teacherMode(w);
        const QString entry = QString::fromUtf16(u.entry);
        act(w, entry)->trigger();
        QWidget* chooser = motavia::testing::openWindow(u"ChoixNiveau"_s);
        ASSERT_NE(chooser, nullptr) << str(entry);
        EXPECT_EQ(str(child<QLabel>(chooser, u"Label1"_s)->text()), u.use);
        for (const char16_t* mark : {u"mnuChanger", u"mnuLireResComp", u"mnuImpResComp"})
            EXPECT_EQ(act(w, QString::fromUtf16(mark))->isChecked(), QString::fromUtf16(mark) == entry);
        child<QPushButton>(chooser, u"cmdRetour"_s)->click();
        // No event loop runs between the rounds, so deletions left to deleteLater are carried out
        // here; otherwise a closed chooser could still be around when the next one opens under the
        // same name.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    teacherMode(w);
    act(w, u"mnuLectRésultElèves"_s)->trigger();
    QWidget* classReader = motavia::testing::openWindow(u"frmLectRésultElèves"_s);
    ASSERT_NE(classReader, nullptr);
    child<QPushButton>(classReader, u"cmdFermer"_s)->click();

    teacherMode(w);
    act(w, u"mnuTableauClasse"_s)->trigger();
    QWidget* table = motavia::testing::openWindow(u"frmTableauClasse"_s);
    ASSERT_NE(table, nullptr);
    table->close();

    // Deleting asks first; Cancel keeps every file.
    teacherMode(w);
    // From here on every question is answered with Cancel.
    folder.answer = false;
    act(w, u"mnuSupRésultElevChoisi"_s)->trigger();
    // Stops the test when no question was put, since back() on an empty list is undefined.
    ASSERT_FALSE(folder.messages.empty());
    EXPECT_EQ(str(folder.messages.back().text), "Voulez-vous réellement effacer les résultats de Ana\u202F?");
    teacherMode(w);
    act(w, u"mnuSuppRésultatsElèves"_s)->trigger();
    EXPECT_EQ(str(folder.messages.back().text),
              "Voulez-vous réellement effacer les résultats de tous les élèves de cette classe\u202F?");
    // Read after both refusals, so it covers deleting one pupil's results as well as the whole
    // class's.
    EXPECT_NE(folder.read(u"Ana.txt"_s), "<missing>");
}

}  // namespace
}  // namespace motavia::ui
