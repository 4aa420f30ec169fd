/*
 * Exercises the window of level buttons that openLevelChooser opens, and above all how the chosen
 * ChooserUse decides what a click does. The fixture starts with a class and pupil chosen and the
 * teacher menus open; a test then opens the chooser, finds a button by its level code and clicks
 * it. Results are read from outside the window: signals of the session, hand-over files in the
 * working folder, marks on the start window's menu and recorded messages. The use can change while
 * the window stays open, and clicks follow the menu mark of the moment.
 */
#include "results/ui/level_chooser_window.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "results/level_chooser.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::tick;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;
using session::ChooserUse;

const QString kChooser = u"ChoixNiveau"_s;

// Members are built in declaration order: the folder first, then the session, then the start
// window, which is wired to that session.
struct LevelChooserWindowTest : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::unique_ptr<StartWindow> start = std::make_unique<StartWindow>(wired(*session));

    void SetUp() override {
        start->show();
        session->change([](session::SessionState& s) {
            s.classChosen("CM1 B");
            s.pupilChosen("Zoé Martin");
        });
        // Teacher mode, as the right password gives it.
        session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    }
    // The start window goes before the session it was wired to.
    void TearDown() override {
        start.reset();
        session.reset();
    }

    // Looked up afresh on each call, so after a close it gives null instead of a stale pointer.
    QWidget* chooser() const { return openWindow(kChooser); }
    // The button of a code, by the index the chooser gives it.
    QPushButton* level(const std::string& code) const {
        // The position in chooserCodes() is the number in the button's object name: a code at
        // position 2 is the button "cmd(2)". The check does not stop the function, so an unknown
        // code is reported and the lookup goes on with an index one past the last.
        const std::vector<std::string> codes = results::chooserCodes();
        const auto at = std::find(codes.begin(), codes.end(), code);
        EXPECT_NE(at, codes.end()) << code;
        return child<QPushButton>(chooser(), u"cmd(%1)"_s.arg(at - codes.begin()));
    }
    bool checked(const QString& entry) const { return start->action(entry)->isChecked(); }
    bool enabled(const QString& entry) const { return start->action(entry)->isEnabled(); }
};

TEST_F(LevelChooserWindowTest, ButtonsInTheirRowsWithTheirCodes) {
    openLevelChooser(*session, ChooserUse::Edit);
    QWidget* w = chooser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "MOTAVIA   2007          Choix du niveau");
    EXPECT_EQ(str(child<QLabel>(w, u"lblTitre"_s)->text()), " MOTAVIA ");
    EXPECT_EQ(str(child<QLabel>(w, u"Label3"_s)->text()), "GN Départ visible");
    EXPECT_EQ(str(child<QLabel>(w, u"Label2"_s)->text()), "GN Départ effacé");
    QPushButton* back = child<QPushButton>(w, u"cmdRetour"_s);
    EXPECT_EQ(str(back->text()), "&Retour");
    EXPECT_EQ(back->font().pointSizeF(), 24);

    const std::vector<std::string> codes = results::chooserCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        auto* b = child<QPushButton>(w, u"cmd(%1)"_s.arg(i));
        // A missing button is skipped so that the others are still compared.
        if (!b) continue;
        EXPECT_EQ(str(b->text()), codes[i]);
        EXPECT_EQ(str(b->toolTip()), "Clique ici pour passer au niveau indiqué.");
        EXPECT_EQ(b->font().family(), u"Times New Roman"_s);
        EXPECT_EQ(b->font().pointSizeF(), 18);
    }
    EXPECT_EQ(w->findChild<QPushButton*>(u"cmd(88)"_s), nullptr);

    // The buttons of a row share a line, rows go down in order, left to right.
    int previousTop = -1;
    for (const results::ChooserRow& row : results::chooserRows()) {
        // The first button of a row sets the height that the rest of the row must match. Starting
        // previousTop and previousX at -1 lets a row or button at coordinate 0 pass.
        const int top = level(row.codes.front())->y();
        EXPECT_GT(top, previousTop) << row.codes.front();
        int previousX = -1;
        for (const std::string& code : row.codes) {
            EXPECT_EQ(level(code)->y(), top) << code;
            EXPECT_GT(level(code)->x(), previousX) << code;
            previousX = level(code)->x();
        }
        previousTop = top;
    }
    // Each heading stands between groups 15 and 16 of its block.
    const QRect visible = child<QLabel>(w, u"Label3"_s)->geometry();
    // QRect::right() is left + width - 1, so these strict comparisons forbid overlap but allow
    // touching: a button at x 10 and 20 wide has right() 29, and a label starting at 30 passes.
    EXPECT_EQ(visible.y(), level("15C")->y());
    EXPECT_GT(visible.left(), level("15C")->geometry().right());
    EXPECT_LT(visible.right(), level("16A")->x());
    const QRect erased = child<QLabel>(w, u"Label2"_s)->geometry();
    EXPECT_EQ(erased.y(), level("35C")->y());
    EXPECT_GT(erased.left(), level("35C")->geometry().right());
    EXPECT_LT(erased.right(), level("36A")->x());

    // The chooser leaves the start window usable.
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(LevelChooserWindowTest, TitleBlinksBlueAndRed) {
    openLevelChooser(*session, ChooserUse::ReadComplete);
    QLabel* title = child<QLabel>(chooser(), u"lblTitre"_s);
    EXPECT_EQ(child<QTimer>(chooser(), u"Timer1"_s)->interval(), 1000);
    // Reads the palette on each call, since a colour stored once would not follow the ticks.
    const auto colour = [title] { return title->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    // Two rounds give red, blue, red, blue, red; the second shows that the blinking goes on after
    // its first return to red.
    for (int i = 0; i < 2; ++i) {
        tick(chooser());
        EXPECT_EQ(colour(), QColor(0, 0, 255));
        tick(chooser());
        EXPECT_EQ(colour(), QColor(255, 0, 0));
    }
}

TEST_F(LevelChooserWindowTest, UsesSwitchedWhileOpen) {
    // Both spies are set before the first click and never cleared, so the counts below add up over
    // the whole test.
    QSignalSpy edits(session.get(), &Session::wordListEditorRequested);
    QSignalSpy prints(session.get(), &Session::completeResultsPrintRequested);

    openLevelChooser(*session, ChooserUse::ReadComplete);
    // A QPointer turns null when its window is deleted, so the later comparisons with first.data()
    // prove that the window was kept, not replaced by a new one.
    QPointer<QWidget> first = chooser();
    ASSERT_TRUE(first);
    QLabel* use = child<QLabel>(first, u"Label1"_s);
    EXPECT_EQ(str(use->text()), "Lire les résultats complets de l'élève pour le niveau");
    EXPECT_TRUE(checked(u"mnuLireResComp"_s));

    // The teacher picks the print entry: the same window, its first text, the new use.
    openLevelChooser(*session, ChooserUse::PrintComplete);
    EXPECT_EQ(chooser(), first.data());
    EXPECT_TRUE(checked(u"mnuImpResComp"_s));
    EXPECT_FALSE(checked(u"mnuLireResComp"_s));
    level("34D")->click();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(str(prints[0][0].toString()), "34D");
    EXPECT_EQ(folder.read(u"NIVEAU_RES_COMP.txt"_s), "<missing>");  // printing writes nothing
    EXPECT_EQ(str(use->text()), "Lire les résultats complets de l'élève pour le niveau");

    // Then the word lists: the visible code of the button.
    openLevelChooser(*session, ChooserUse::Edit);
    // Editing hands over the visible level, 20 groups lower with the same letter: 38C becomes 18C,
    // and 39E below becomes 19E.
    level("38C")->click();
    EXPECT_EQ(folder.read(u"NIVEAU.txt"_s), "18C\r\n");
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(str(edits[0][0].toString()), "18C");
    EXPECT_EQ(first->focusWidget(), child<QPushButton>(first, u"cmdRetour"_s));
    level("39E")->click();
    // The file holds the last choice alone, so each click replaces the earlier content.
    EXPECT_EQ(folder.read(u"NIVEAU.txt"_s), "19E\r\n");
    EXPECT_EQ(prints.size(), 1);

    // Back to reading: the button's own code, and the complete results open.
    openLevelChooser(*session, ChooserUse::ReadComplete);
    level("34D")->click();
    // Unlike editing, reading keeps the erased-phrase code as it is: 34D stays 34D and does not
    // become 14D.
    EXPECT_EQ(folder.read(u"NIVEAU_RES_COMP.txt"_s), "34D\r\n");
    EXPECT_NE(openWindow(u"frmResComp"_s), nullptr);
    // Still the two edits from 38C and 39E; reading emits neither signal.
    EXPECT_EQ(edits.size(), 2);
    EXPECT_EQ(prints.size(), 1);
    EXPECT_EQ(str(use->text()), "Lire les résultats complets de l'élève pour le niveau");
    EXPECT_EQ(chooser(), first.data());  // still open, for another level
    // The only message was the printout's "L'imprimante est-elle prête ?"
    // (the pupil has no complete results of 34D: nothing more).
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_EQ(str(folder.messages[0].text), "L'imprimante est-elle prête\u202F?");
}

TEST_F(LevelChooserWindowTest, NoMarkNoAction) {
    QSignalSpy edits(session.get(), &Session::wordListEditorRequested);
    QSignalSpy prints(session.get(), &Session::completeResultsPrintRequested);
    openLevelChooser(*session, ChooserUse::Edit);
    // The marks are cleared elsewhere while the chooser is open.
    session->changeMenus([](session::MenuState& m) { m.chooserReturned(); });
    // One code from each block, visible and erased: with no mark set, neither may write a file,
    // emit a signal or open a window.
    level("18C")->click();
    level("34D")->click();
    EXPECT_EQ(edits.size() + prints.size(), 0);
    EXPECT_EQ(folder.read(u"NIVEAU.txt"_s), "<missing>");
    EXPECT_EQ(folder.read(u"NIVEAU_RES_COMP.txt"_s), "<missing>");
    EXPECT_EQ(openWindow(u"frmResComp"_s), nullptr);
}

TEST_F(LevelChooserWindowTest, ReturnLeavesTeacherMode) {
    openLevelChooser(*session, ChooserUse::Edit);
    EXPECT_TRUE(checked(u"mnuChanger"_s));
    EXPECT_TRUE(enabled(u"mnuChanger"_s));
    child<QPushButton>(chooser(), u"cmdRetour"_s)->click();
    // No event loop runs in the test, so a deletion posted with deleteLater() has to be carried
    // out here before looking for the window again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chooser(), nullptr);
    for (const QString& entry : {u"mnuChanger"_s, u"mnuLireResComp"_s, u"mnuImpResComp"_s})
        EXPECT_FALSE(checked(entry)) << str(entry);
    for (const QString& entry :
         {u"mnuChanger"_s, u"mnuImpResComp"_s, u"mnuLectRésultElèves"_s, u"mnuImpRésultElèveChoisi"_s,
          u"mnuImpRésultatsElèves"_s, u"mnuSupRésultElevChoisi"_s, u"mnuSuppRésultatsElèves"_s,
          u"mnuEleveDefaut"_s, u"mnuEnleverEleveDefaut"_s, u"mnuBoutonPoints"_s, u"mnuBoutonPointsMots"_s,
          u"mnuSeuilEnreg"_s, u"mnuListesEtendues"_s})
        EXPECT_FALSE(enabled(entry)) << str(entry);
    // Reading one pupil's results needs no teacher mode, so these two entries outlive it.
    EXPECT_TRUE(enabled(u"mnuLectRésultElève"_s));
    EXPECT_TRUE(enabled(u"mnuLireResComp"_s));
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(LevelChooserWindowTest, CloseBoxOnlyCloses) {
    openLevelChooser(*session, ChooserUse::PrintComplete);
    // Closing the window does not count as the return button: the mark and the teacher mode both
    // survive.
    chooser()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_TRUE(checked(u"mnuImpResComp"_s));
    EXPECT_TRUE(enabled(u"mnuChanger"_s));  // teacher mode goes on
}

TEST_F(LevelChooserWindowTest, HandOverFileThatCannotBeWritten) {
    QSignalSpy edits(session.get(), &Session::wordListEditorRequested);
    // Folders bearing the names of the hand-over files make opening those files for writing fail,
    // whatever the user's rights.
    QDir(folder.path()).mkdir(u"NIVEAU.txt"_s);
    QDir(folder.path()).mkdir(u"NIVEAU_RES_COMP.txt"_s);

    openLevelChooser(*session, ChooserUse::Edit);
    level("12A")->click();
    // The signal depends on a successful write: no editor is requested for a level that was not
    // handed over.
    EXPECT_EQ(edits.size(), 0);
    openLevelChooser(*session, ChooserUse::ReadComplete);
    level("12A")->click();
    EXPECT_EQ(openWindow(u"frmResComp"_s), nullptr);

    ASSERT_EQ(folder.messages.size(), 2u);
    EXPECT_EQ(str(folder.messages[0].title), "Erreur");
    EXPECT_TRUE(folder.messages[0].text.contains(u"NIVEAU.txt"_s)) << str(folder.messages[0].text);
    EXPECT_TRUE(folder.messages[1].text.contains(u"NIVEAU_RES_COMP.txt"_s)) << str(folder.messages[1].text);
    // After a failure the chooser stays open, so another try is possible.
    EXPECT_NE(chooser(), nullptr);
}

}  // namespace
}  // namespace motavia::ui
