/*
 * Walks from the start window to the second page, on to the pages of single levels and back, in
 * visible and erased mode. Buttons are clicked by object name, and the windows they open are
 * looked up by name and checked for captions, labels, title panes and blinking title. A page takes
 * its captions from the mode in force when it is opened, so the tests set the mode first and close
 * a page before expecting new numbers. Returning from a level page must find the same second page
 * still alive, whereas leaving the second page deletes it.
 */
#include "start/ui/level_pages.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/ui/rtf_view.h"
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

// Keeps the order of the names given, so comparing the result with a list checks which button
// carries which caption, not just that the captions exist.
std::vector<std::string> captions(const QWidget* page, const QStringList& names) {
    std::vector<std::string> out;
    for (const QString& name : names) out.push_back(str(child<QPushButton>(page, name)->text()));
    return out;
}

// Both ends are included: prefix "cmd" with 11 and 20 gives the ten names cmd11 to cmd20. When
// from is greater than to, the list is empty.
QStringList numbered(const QString& prefix, int from, int to) {
    QStringList names;
    for (int i = from; i <= to; ++i) names << prefix + QString::number(i);
    return names;
}

// Switches the session behind the window to erased mode, with the password step before the menu
// click. Pages that are already open keep their numbers, so call it before opening the page to be
// checked.
void setErasedMode(StartWindow& w) {
    w.session().changeMenus([](session::MenuState& m) {
        m.rightPassword(false, false);
        m.clickErasedMode();
    });
}

struct Pages : ::testing::Test {
    WorkingFolder folder;
    Session session;
    StartWindow* start = nullptr;

    void SetUp() override {
        // The panes show RTF files from the working folder, so the content must be there before a
        // page is opened.
        folder.copyContent();
        // The accent is the single byte E9, not UTF-8, and the label must still read "Léo". The
        // escape ends there because "o" is not a hexadecimal digit.
        folder.write(u"DEFAUT.txt"_s, "CM2\r\nL\xE9o\r\n");
        // Created here and not as a plain member, so that DEFAUT.txt is already written when the
        // window is built.
        start = new StartWindow(wired(session));
        start->show();
    }
    // Runs before the members are destroyed, so the window goes while its session is still there.
    void TearDown() override { delete start; }

    // Gives the page already open if there is one, otherwise a new one; nullptr means the click
    // opened nothing.
    QWidget* openSecondPage() {
        child<QPushButton>(start, u"cmdSuite"_s)->click();
        return openWindow(u"frmSuite"_s);
    }
};

TEST_F(Pages, SecondPageInVisibleMode) {
    QWidget* suite = openSecondPage();
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(str(suite->windowTitle()), "MOTAVIA   2007    Suite");
    EXPECT_EQ(captions(suite, numbered(u"cmd"_s, 11, 20)),
              (std::vector<std::string>{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
    EXPECT_EQ(str(child<QLabel>(suite, u"lblNomElève"_s)->text()), "Léo");
    EXPECT_EQ(str(child<QLabel>(suite, u"lblClasse"_s)->text()), "CM2");
    EXPECT_EQ(str(child<QLabel>(suite, u"Label1"_s)->text()), "GN Départ visible");
    // RTB(0) is beside cmd11 (level 11's pane), RTB(9) beside cmd20.
    EXPECT_EQ(str(child<RtfView>(suite, u"RTB(0)"_s)->fileName()), "TITNIV14.rtf");
    // File numbers do not follow pane numbers: pane 0 shows file 14 and pane 1 file 11. The names
    // are therefore spelt out instead of computed.
    EXPECT_EQ(str(child<RtfView>(suite, u"RTB(1)"_s)->fileName()), "TITNIV11.rtf");
    EXPECT_EQ(str(child<RtfView>(suite, u"RTB(9)"_s)->fileName()), "TITNIV34.rtf");
    // A file name alone would not show that the file was read; text in the pane does.
    EXPECT_FALSE(child<RtfView>(suite, u"RTB(9)"_s)->toPlainText().isEmpty());
    // Without a close button in the title bar, the page is left through its own button, cmdDébut.
    EXPECT_TRUE(suite->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(suite->windowFlags() & Qt::WindowCloseButtonHint);

    // Showing it again brings the same window to the front.
    EXPECT_EQ(openSecondPage(), suite);
    child<QPushButton>(suite, u"cmdDébut"_s)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow(u"frmSuite"_s), nullptr);
}

TEST_F(Pages, LevelPagesCaptionsAndButtons) {
    // The erased captions are the visible ones with 20 added to the number: 12 A becomes 32 A, and
    // 20 E becomes 40 E.
    const struct {
        const char* button;
        const char* page;
        const char* caption;
        std::vector<std::string> visible;
        std::vector<std::string> erased;
    } cases[] = {
        {"cmd12",
         "frmNiveau12",
         "MOTAVIA   2007         Niveau 12 ou 32       Choix du sous-niveau",
         {"12 A", "12 B", "12 C"},
         {"32 A", "32 B", "32 C"}},
        {"cmd14",
         "frmNiveau14",
         "MOTAVIA   2007         Niveau 14 ou 34       Choix du sous-niveau",
         {"14 A", "14 B", "14 C", "14 D"},
         {"34 A", "34 B", "34 C", "34 D"}},
        {"cmd18",
         "frmNiveau18",
         "MOTAVIA   2007         Niveau 18 ou 38       Choix du sous-niveau",
         {"18 A", "18 B", "18 C", "18 D", "18 E", "18 F", "18 G", "18 H", "18 I", "18 J"},
         {"38 A", "38 B", "38 C", "38 D", "38 E", "38 F", "38 G", "38 H", "38 I", "38 J"}},
        {"cmd20",
         "frmNiveau20",
         "MOTAVIA   2007         Niveau 20        Choix du sous-niveau",
         {"20 A", "20 B", "20 C", "20 D", "20 E"},
         {"40 A", "40 B", "40 C", "40 D", "40 E"}},
    };
    for (bool erased : {false, true}) {
        // The visible pass has to come first, and the second page is closed at the end of each
        // pass, so that this one opens with the new mode.
        if (erased) setErasedMode(*start);
        QWidget* suite = openSecondPage();
        ASSERT_NE(suite, nullptr);
        for (const auto& c : cases) {
            child<QPushButton>(suite, QString::fromUtf8(c.button))->click();
            QWidget* page = openWindow(QString::fromUtf8(c.page));
            ASSERT_NE(page, nullptr) << c.page;
            EXPECT_EQ(str(page->windowTitle()), c.caption);
            const auto& expected = erased ? c.erased : c.visible;
            // The length of the expected list sets the names to read: four captions mean cmd1 to
            // cmd4, and the next check makes sure that cmd5 does not exist.
            EXPECT_EQ(captions(page, numbered(u"cmd"_s, 1, static_cast<int>(expected.size()))), expected);
            EXPECT_EQ(page->findChild<QPushButton*>(u"cmd"_s + QString::number(expected.size() + 1)),
                      nullptr);
            EXPECT_EQ(str(child<QLabel>(page, u"Label1"_s)->text()),
                      erased ? "GN Départ effacé" : "GN Départ visible");
            EXPECT_EQ(str(child<QPushButton>(page, u"cmdSuite"_s)->text()), "&Retour");
            EXPECT_EQ(page->findChild<QWidget*>(u"Shape2"_s) != nullptr,
                      std::string(c.page) != "frmNiveau20");
            // On a level page cmdSuite is the return button, although the start window's button of
            // the same name goes forward to the second page.
            child<QPushButton>(page, u"cmdSuite"_s)->click();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(openWindow(QString::fromUtf8(c.page)), nullptr);
            EXPECT_EQ(openWindow(u"frmSuite"_s), suite);  // back to the same second page
        }
        if (erased) {
            EXPECT_EQ(captions(suite, numbered(u"cmd"_s, 11, 20)),
                      (std::vector<std::string>{"31", "32", "33", "34", "35", "36", "37", "38", "39", "40"}));
        }
        child<QPushButton>(suite, u"cmdDébut"_s)->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Pages, LevelPagePanesFollowTheCatalogue) {
    QWidget* suite = openSecondPage();
    child<QPushButton>(suite, u"cmd19"_s)->click();
    QWidget* page = openWindow(u"frmNiveau19"_s);
    ASSERT_NE(page, nullptr);
    // Panes 1 and 5 lie four apart, and so do their files, 48 and 52; pane 0 shows a file outside
    // that run.
    const std::vector<std::pair<QString, std::string>> panes{
        {u"RTB(0)"_s, "TITNIV27.rtf"}, {u"RTB(1)"_s, "TITNIV48.rtf"}, {u"RTB(5)"_s, "TITNIV52.rtf"}};
    for (const auto& [name, file] : panes) {
        auto* pane = child<RtfView>(page, name);
        EXPECT_EQ(str(pane->fileName()), file);
        EXPECT_TRUE(pane->isReadOnly());
        EXPECT_FALSE(pane->toPlainText().isEmpty()) << file;
    }
    EXPECT_EQ(page->findChild<QTimer*>(u"Timer1"_s)->interval(), 1000);
}

TEST_F(Pages, ModeChangeLeavesAnOpenPageAsItWas) {
    QWidget* suite = openSecondPage();
    setErasedMode(*start);
    EXPECT_EQ(str(child<QPushButton>(suite, u"cmd11"_s)->text()), "11");
    EXPECT_EQ(str(child<QLabel>(suite, u"Label1"_s)->text()), "GN Départ visible");
    child<QPushButton>(suite, u"cmdDébut"_s)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The old page has been deleted, so its pointer must not be used any more; the new one is
    // fetched here.
    QWidget* reopened = openSecondPage();
    EXPECT_EQ(str(child<QPushButton>(reopened, u"cmd11"_s)->text()), "31");
    EXPECT_EQ(str(child<QLabel>(reopened, u"Label1"_s)->text()), "GN Départ effacé");
}

TEST_F(Pages, ReturnKeepsTheSecondPageBlinking) {
    QWidget* suite = openSecondPage();
    auto* title = child<QLabel>(suite, u"lblTitre"_s);
    // One tick moves the title away from its starting colour, so that a page loaded again on
    // return could be told from one left as it was.
    tick(suite);
    const QColor afterOneTick = title->palette().color(QPalette::WindowText);
    child<QPushButton>(suite, u"cmd15"_s)->click();
    QWidget* page = openWindow(u"frmNiveau15"_s);
    ASSERT_NE(page, nullptr);
    tick(page);
    EXPECT_EQ(child<QLabel>(page, u"lblTitre"_s)->palette().color(QPalette::WindowText), colours::kTitleBlue);
    child<QPushButton>(page, u"cmdSuite"_s)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Not reloaded: the colour of its first tick is still there, and the next tick goes on from it.
    EXPECT_EQ(title->palette().color(QPalette::WindowText), afterOneTick);
    // Second tick of the same page, hence red. Had the page been loaded again, this would be its
    // first tick and the title would turn blue, as on the level page above.
    tick(suite);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), colours::kTitleRed);
}

// Does without the Pages fixture, whose DEFAUT.txt would choose a pupil.
TEST(PagesWithoutPupil, ShowEmptyLabelsAndStillWork) {
    WorkingFolder folder;
    Session session;
    StartWindow start(wired(session));
    // Calls the function directly instead of clicking the start window's button, to reach the page
    // while no pupil is chosen.
    showSecondPage(session);  // the page may be open while no pupil is chosen
    QWidget* suite = openWindow(u"frmSuite"_s);
    ASSERT_NE(suite, nullptr);
    EXPECT_TRUE(child<QLabel>(suite, u"lblNomElève"_s)->text().isEmpty());
    child<QPushButton>(suite, u"cmd16"_s)->click();
    EXPECT_NE(openWindow(u"frmNiveau16"_s), nullptr);
}

}  // namespace
}  // namespace motavia::ui
