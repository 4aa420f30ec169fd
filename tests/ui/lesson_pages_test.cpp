// Widget tests of the lesson pages (frmAcc...) and the rules window
// (frmRègles), opened the ways the program opens them: the "Règles" menu, the
// rules window's buttons and the exercise windows' "&Aide".
#include "lessons/ui/lesson_page.h"
#include "platform/ui/shape.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/ui/exercise_window.h"
#include "lessons/lesson_pages.h"
#include "lessons/ui/rules_window.h"
#include "platform/ui/look.h"
#include "platform/ui/rtf_view.h"
#include "platform/ui/shape.h"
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

// Several pages close this window when they load, so more than one test needs its name.
const QString kAilPage = u"frmAccNombNom8"_s;
const QString kRules = u"frmRègles"_s;

// Both overloads turn the lesson model's plain structs into Qt values, so that EXPECT_EQ can
// compare them with what a widget reports.
QRect toQt(const lessons::Rect& r) { return {r.x, r.y, r.width, r.height}; }
QColor toQt(const lessons::Rgb& c) { return {c.r, c.g, c.b}; }

// Counts the visible top-level windows with this name. A closed window that still waits for its
// deletion remains in topLevelWidgets(), so without the isVisible() test it would be counted as
// open.
int openCount(const QString& name) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) ++count;
    return count;
}

// Outside a running event loop Qt keeps deleteLater() requests pending. Naming the DeferredDelete
// type with a null receiver carries them out for all objects, so a closed page is really destroyed
// before a test opens it again or counts windows.
void flushDeletions() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Presses a button as a user could. QPushButton::click() also works on a hidden button, hence the
// check that it is visible. A failed ASSERT here returns from this helper only; the calling test
// goes on.
void click(QWidget* window, const QString& name) {
    auto* button = child<QPushButton>(window, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << str(name);
    button->click();
}

QString shown(const QWidget* page, const QString& box) {
    const auto* view = child<RtfView>(page, box);
    return view ? view->toPlainText().trimmed() : u"<none>"_s;
}

// Members are destroyed in reverse order, so the working folder outlives the session. GoogleTest
// builds a new fixture for each test, so no list setting or file carries over.
struct LessonPageTest : ::testing::Test {
    WorkingFolder folder;
    Session session;
    StartWindow* start = nullptr;
    // The text of each file written into the working folder, by file name.
    std::map<std::string, std::string> files;

    // Runs while the session still exists, which the start window was built on. Tests that never
    // call startProgram leave start null, and deleting null does nothing.
    void TearDown() override {
        delete start;
        session.windows().closeAll();
    }

    // Only tests that use the start window's menus or its enabled state need this; pages open from
    // the session alone. Call it once per test: TearDown deletes just the window that start points
    // to last.
    void startProgram() {
        start = new StartWindow(wired(session));
        start->show();
    }
    // The menu state offers a click, which switches the mark over, and no way to set it directly.
    // Clicking only when the current value differs makes a second call with the same value
    // harmless.
    void setExtendedLists(bool on) {
        if (session.menus().extendedLists() != on)
            session.changeMenus([](session::MenuState& m) { m.clickExtendedLists(); });
    }
    // The text goes into the RTF unescaped. Control words inside it take effect, as the "\par " of
    // the long lists do, but the map then keeps them too, so textOf will not match what the box
    // displays for such a file. Keep the text to ASCII, since its bytes are copied as they are
    // under an \ansi header.
    void writeFile(const std::string& name, const std::string& text) {
        folder.write(qs(name), QByteArray::fromStdString("{\\rtf1\\ansi " + text + "\\par}"));
        files[name] = text;
    }
    // Every rule file, each with its own text: "fichier 1"...
    void writeRules() {
        // Because each file names its own number, a box's text tells which file was loaded:
        // "fichier 152" can only come from rule file 152. Call this before writing a special text
        // for one of these numbers, or that text is overwritten.
        for (int n = 1; n <= 161; ++n) writeFile(lessons::ruleFileName(n), "fichier " + std::to_string(n));
    }
    // What a box showing `file` shows: the file's text, or nothing.
    QString textOf(const std::string& file) const {
        // A name that was never written gives an empty string, which is what a box without a
        // readable file must show.
        const auto it = files.find(file);
        return it == files.end() ? QString() : qs(it->second);
    }
    // Asks for the page, then looks it up among the open windows by its object name. If the page
    // is already open, the result is that same window, not a new one.
    QWidget* open(const QString& name) {
        showLessonPage(session, name);
        return openWindow(name);
    }

    // The page shows `state`: what is visible, the texts, colours and places,
    // the text of the file each box shows, and whether a box can be typed in.
    void expectShows(const QWidget* page, const lessons::PageState& state) const {
        // What clicks can change is read from the state; what stays fixed for the page, such as
        // fonts, tooltips and box places, is read from its row.
        const lessons::Page& row = state.page();
        for (const lessons::Label& l : row.labels) {
            SCOPED_TRACE(l.name);
            const auto* label = child<QLabel>(page, qs(l.name));
            if (!label) continue;
            // isVisibleTo(page) tells whether the label would be seen with the page shown, so the
            // answer does not depend on the page's own visibility.
            EXPECT_EQ(label->isVisibleTo(page), state.visible(l.name));
            EXPECT_EQ(str(label->text()), state.text(l.name));
            // The colour and the place are dereferenced without a check, so the state must hold
            // both for every label of the row.
            EXPECT_EQ(label->palette().color(QPalette::WindowText), toQt(*state.color(l.name)));
            EXPECT_EQ(label->geometry(), toQt(*state.geometry(l.name)));
            // Qt paints a label's Window colour only when autoFillBackground is on. Checking the
            // flag both ways also catches a label that is filled although its row gives no
            // background.
            EXPECT_EQ(label->autoFillBackground(), l.background.has_value());
            if (l.background) {
                EXPECT_EQ(label->palette().color(QPalette::Window), toQt(*l.background));
            }
            EXPECT_EQ(label->font().pointSizeF(), l.pointSize);
            EXPECT_EQ(label->font().bold(), l.bold);
            EXPECT_EQ(label->font().italic(), l.italic);
        }
        for (const lessons::Box& b : row.boxes) {
            SCOPED_TRACE(b.name);
            const auto* box = child<RtfView>(page, qs(b.name));
            if (!box) continue;
            EXPECT_EQ(box->isVisibleTo(page), state.visible(b.name));
            EXPECT_EQ(box->geometry(), toQt(b.geometry));
            // The state names the file and textOf gives its text, so a box that loaded the wrong
            // file fails here.
            EXPECT_EQ(box->toPlainText().trimmed(), textOf(state.boxFile(b.name)));
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(str(box->toolTip()), b.toolTip);
        }
        for (const lessons::Button& b : row.buttons) {
            SCOPED_TRACE(b.name);
            const auto* button = child<QPushButton>(page, qs(b.name));
            if (!button) continue;
            EXPECT_EQ(button->isVisibleTo(page), state.visible(b.name));
            EXPECT_EQ(str(button->text()), state.text(b.name));
            EXPECT_EQ(button->geometry(), toQt(*state.geometry(b.name)));
            EXPECT_EQ(button->font().pointSizeF(), b.pointSize);
            EXPECT_EQ(button->font().bold(), b.bold);
        }
        for (const lessons::Shape& s : row.shapes) {
            SCOPED_TRACE(s.name);
            const QRect r = toQt(s.geometry);
            if (s.line) {
                const auto* line = child<LineShape>(page, qs(s.name));
                if (!line) continue;
                EXPECT_EQ(line->from(), r.topLeft());
                // For a line, width and height are the offset to its end point. A rectangle at
                // (10, 20) with width 100 and height 0 runs from (10, 20) to (110, 20).
                // QRect::bottomRight() would give (109, 19), since it counts the last pixel
                // inside.
                EXPECT_EQ(line->to(), r.topLeft() + QPoint(r.width(), r.height()));
            } else {
                const auto* frame = child<ShapeFrame>(page, qs(s.name));
                if (!frame) continue;
                EXPECT_EQ(frame->geometry(), r);
                EXPECT_EQ(frame->borderColor(), toQt(s.color));
            }
        }
    }
};

TEST_F(LessonPageTest, EveryPageOpensInItsStartView) {
    writeRules();
    // The second pass repeats every page with the mark off, where the state built with extended =
    // false expects other buttons to be visible.
    for (const bool extended : {true, false}) {
        setExtendedLists(extended);
        for (const lessons::Page& row : lessons::pages()) {
            SCOPED_TRACE(row.name + (extended ? "" : ", without the extended lists"));
            QWidget* page = open(qs(row.name));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(str(page->windowTitle()), row.caption);
            // Equal minimum and maximum sizes mean that the user cannot resize the page.
            EXPECT_EQ(page->minimumSize(), QSize(792, 577));
            EXPECT_EQ(page->maximumSize(), QSize(792, 577));
            EXPECT_EQ(backgroundColour(page), QColor(0xC0, 0xFF, 0xFF));
            EXPECT_EQ(page->windowModality(), Qt::NonModal);
            expectShows(page, lessons::PageState(row, extended));
            page->close();  // the title bar's close box
            // The page must be gone before the second pass: one still open would keep the buttons
            // it loaded with under the other setting.
            EXPECT_EQ(openWindow(qs(row.name)), nullptr);
        }
    }
}

// After each click the page shows what the page's state says, each box with
// the text of the file it names (a file not written shows nothing).
TEST_F(LessonPageTest, ShowsTheStateEachClickGives) {
    writeRules();
    // Only these three letter groups get files. The texts differ by group and by kind, so "etendu
    // JK" proves that both the letter button and the list choice reached the file name.
    for (const char* group : {"A", "JK", "WZ"}) {
        writeFile(lessons::compoundListFileName(lessons::ListKind::Simple, group),
                  std::string("simple ") + group);
        writeFile(lessons::compoundListFileName(lessons::ListKind::Extended, group),
                  std::string("etendu ") + group);
    }
    struct Case {
        const char* page;
        std::vector<const char*> clicks;
    };
    const Case cases[] = {
        {"frmAccNombNomComp",
         {"cmd2", "cmdLettre(9)", "cmdLettre(19)", "cmdLettre(3)", "cmdDépart", "cmd1", "cmdLettre(0)"}},
        {"frmAccNombAdj2", {"cmd3", "cmdDépart", "cmd1", "cmdDépart"}},
        {"frmAccNombAdj3", {"cmd2", "cmdDépart", "cmd1"}},
        {"frmAccNombAdj4", {"cmd1", "cmdDépart", "cmd2"}},
        {"frmAccGenAdjn", {"cmd3", "cmd1", "cmd3", "cmd5"}},
        {"frmAccGenAdjVoy", {"cmd1", "cmd1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QWidget* page = open(qs(c.page));
        ASSERT_NE(page, nullptr);
        // The model runs beside the window: each click goes to both and the two are compared at
        // once, so a mistake is reported at the click that caused it. The state is built with the
        // extended lists on, and this test leaves the session's own setting as it starts, so the
        // two must agree.
        lessons::PageState state(*lessons::findPage(c.page), true);
        for (const char* name : c.clicks) {
            SCOPED_TRACE(std::string("after ") + name);
            click(page, qs(name));
            state.click(name, true);
            expectShows(page, state);
        }
    }
    // What the compound-noun page shows on the way, in plain words.
    QWidget* compound = openWindow(u"frmAccNombNomComp"_s);
    // The loop left this page open after its last letter, so it goes back to its start view before
    // the extended list is chosen.
    click(compound, u"cmdDépart"_s);
    click(compound, u"cmd2"_s);
    EXPECT_EQ(str(child<QLabel>(compound, u"Label1"_s)->text()), "Listes étendues");
    click(compound, u"cmdLettre(9)"_s);
    EXPECT_EQ(str(shown(compound, u"RTB5"_s)), "etendu JK");
    click(compound, u"cmdLettre(20)"_s);  // "W-Z"
    EXPECT_EQ(str(shown(compound, u"RTB5"_s)), "etendu WZ");
}

// A box is loaded only when the file it shows changes: text typed into a box
// that accepts typing stays until then.
TEST_F(LessonPageTest, ListToggleLoadsOnlyTheBoxesItSwitches) {
    writeRules();
    QWidget* page = open(u"frmAccGenAdjVoy"_s);
    ASSERT_NE(page, nullptr);
    // Setting the text from code works although the box is read-only. "tapé" serves as a marker:
    // if the toggle loaded this box again, the file's text would replace it.
    child<RtfView>(page, u"RTB(0)"_s)->setPlainText(u"tapé"_s);
    click(page, u"cmd1"_s);
    // The button names the list that the next click will bring. It says "Listes simples" while
    // RTB(6) shows the extended file 152, and "Listes étendues" once file 151 is back.
    EXPECT_EQ(str(child<QPushButton>(page, u"cmd1"_s)->text()), "Listes simples");
    EXPECT_EQ(str(shown(page, u"RTB(6)"_s)), "fichier 152");
    EXPECT_EQ(str(shown(page, u"RTB(7)"_s)), "fichier 154");
    EXPECT_EQ(str(shown(page, u"RTB(8)"_s)), "fichier 156");
    EXPECT_EQ(str(shown(page, u"RTB(0)"_s)), "tapé");
    click(page, u"cmd1"_s);
    EXPECT_EQ(str(child<QPushButton>(page, u"cmd1"_s)->text()), "Listes étendues");
    EXPECT_EQ(str(shown(page, u"RTB(6)"_s)), "fichier 151");

    // The first list of the s page: its toggle shows the extended list and back.
    QWidget* s = open(u"frmAccGenAdjs"_s);
    ASSERT_NE(s, nullptr);
    click(s, u"cmd1"_s);
    EXPECT_EQ(str(child<QPushButton>(s, u"cmd1"_s)->text()), "Liste simple");
    // The extended file's number does not follow from the simple one: here the pair is 128 and
    // 161, while on the page above it is 151 and 152.
    EXPECT_EQ(str(shown(s, u"RTB(4)"_s)), "fichier 161");
    click(s, u"cmd1"_s);
    EXPECT_EQ(str(shown(s, u"RTB(4)"_s)), "fichier 128");
}

TEST_F(LessonPageTest, ScrollBarOnlyBesideAListLongerThanItsBox) {
    std::string longList;
    // The space after "\par" ends the control word and is not displayed. Without it, the "ligne"
    // that follows would be read as part of the control word.
    for (int i = 1; i <= 40; ++i) longList += "ligne " + std::to_string(i) + "\\par ";
    writeFile(lessons::ruleFileName(85), longList);
    // Files 151 and 152 take turns in RTB(6), one short and one long. The same box must therefore
    // gain its scroll bar on the first click and lose it on the second, not just get it right on
    // opening.
    writeFile(lessons::ruleFileName(151), "court");
    writeFile(lessons::ruleFileName(152), longList);
    QWidget* page = open(u"frmAccGenAdjVoy"_s);
    ASSERT_NE(page, nullptr);
    const auto barShown = [page](const QString& box) {
        return child<RtfView>(page, box)->verticalScrollBar()->isVisible();
    };
    EXPECT_TRUE(barShown(u"RTB(0)"_s));
    EXPECT_FALSE(barShown(u"RTB(6)"_s));
    click(page, u"cmd1"_s);
    EXPECT_TRUE(barShown(u"RTB(6)"_s));
    click(page, u"cmd1"_s);
    EXPECT_FALSE(barShown(u"RTB(6)"_s));
}

// Keys typed into any box of any page, Enter and Delete among them, leave its
// text as it was: a stray Enter cannot split a title. A box whose text is
// longer than it still takes the keyboard's focus and scrolls with Page Down.
TEST_F(LessonPageTest, TypingIntoABoxChangesNothing) {
    writeRules();
    std::string longList;
    for (int i = 1; i <= 40; ++i) longList += "ligne " + std::to_string(i) + "\\par ";
    // Replaces the "fichier 12" just written by writeRules, so that RTB1 of frmAccNombNom4 has
    // something to scroll at the end of the test.
    writeFile(lessons::ruleFileName(12), longList);
    for (const lessons::Page& row : lessons::pages()) {
        QWidget* page = open(qs(row.name));
        ASSERT_NE(page, nullptr) << row.name;
        for (const lessons::Box& b : row.boxes) {
            SCOPED_TRACE(row.name + " " + b.name);
            auto* box = child<RtfView>(page, qs(b.name));
            ASSERT_NE(box, nullptr);
            const QString before = box->toPlainText();
            // Keys are tried at both ends of the text because some have nothing to act on at one
            // of them: Delete removes nothing at the end, and Backspace removes nothing at the
            // start.
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, u"abc"_s);
            // QTest sends each key straight to the given box, so Tab cannot divert the later keys
            // even if it moves the focus. Return is the main key and Enter the one on the number
            // pad; Qt reports them as different keys.
            for (const Qt::Key key :
                 {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab})
                QTest::keyClick(box, key);
            box->moveCursor(QTextCursor::Start);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->toPlainText(), before);
        }
        page->close();
    }
    QWidget* page = open(u"frmAccNombNom4"_s);
    ASSERT_NE(page, nullptr);
    auto* scrolling = child<RtfView>(page, u"RTB1"_s);
    ASSERT_TRUE(scrolling->verticalScrollBar()->isVisible());
    // Checked separately because keyClick reaches the box whether or not it can take the focus by
    // itself.
    EXPECT_EQ(scrolling->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(scrolling, Qt::Key_PageDown);
    EXPECT_GT(scrolling->verticalScrollBar()->value(), 0);
    EXPECT_EQ(str(scrolling->toPlainText().trimmed().left(7)), "ligne 1");
}

TEST_F(LessonPageTest, OpenedAgainComesToTheFrontAsItWas) {
    writeRules();
    startProgram();
    const QString name = u"frmAccGenAdjn"_s;
    QWidget* page = open(name);
    ASSERT_NE(page, nullptr);
    // Takes the page out of its start view, from file 104 to 105. If opening it again ran the load
    // step, the text would fall back to 104 and the checks below would fail.
    click(page, u"cmd1"_s);
    ASSERT_EQ(str(shown(page, u"RTB(6)"_s)), "fichier 105");

    // From the menu, then from an exercise's "&Aide".
    start->action(u"mnuFémAdjn"_s)->trigger();
    session.requestLessonPage(name);
    // Both checks are needed: the same pointer shows that the page was not replaced, and the count
    // shows that no second window stands beside it.
    EXPECT_EQ(openWindow(name), page);
    EXPECT_EQ(openCount(name), 1);
    EXPECT_EQ(str(child<QPushButton>(page, u"cmd1"_s)->text()), "Liste simple");
    EXPECT_EQ(str(shown(page, u"RTB(6)"_s)), "fichier 105");
    EXPECT_TRUE(start->isEnabled());

    // Closed, it starts again from its load step.
    click(page, u"cmdFermer"_s);
    EXPECT_EQ(openWindow(name), nullptr);
    // Destroys the closed window first, so the page opened next is a new object that has to load
    // itself.
    flushDeletions();
    page = open(name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(str(child<QPushButton>(page, u"cmd1"_s)->text()), "Liste étendue");
    EXPECT_EQ(str(shown(page, u"RTB(6)"_s)), "fichier 104");
}

// The check mark is read when a page loads: a page already open keeps its
// buttons until it is opened again.
TEST_F(LessonPageTest, OptionButtonsFollowTheCheckMarkAtLoad) {
    struct Case {
        const char* page;
        // Pages with an empty list here have no button that depends on the mark; for them the case
        // checks that cmd1 stays visible with the mark off.
        std::vector<const char*> options;  // hidden while unchecked
        std::vector<const char*> always;
    };
    const Case cases[] = {
        {"frmAccNombNom6", {"cmdRC"}, {"cmdFermer"}},
        {"frmAccGenAdjn", {"cmd1", "cmd2", "cmd3", "cmd4", "cmd5"}, {"cmdFermer"}},
        {"frmAccNombAdj4", {"cmd1", "cmd2"}, {"cmdFermer"}},
        {"frmAccGenrMétEuse", {"cmdListeEtendue"}, {"cmdFermer"}},
        {"frmAccNombNomComp", {"cmd2"}, {"cmd1"}},
        {"frmAccGenAdjVoy", {}, {"cmd1"}},
        {"frmAccGenAdjcdfgk", {}, {"cmd1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QString name = qs(c.page);
        setExtendedLists(false);
        QWidget* page = open(name);
        ASSERT_NE(page, nullptr);
        for (const char* b : c.options) EXPECT_FALSE(child(page, qs(b))->isVisible()) << b;
        for (const char* b : c.always) EXPECT_TRUE(child(page, qs(b))->isVisible()) << b;
        // The mark changes while the page is open, and asking for the page again only brings it
        // forward, so the buttons stay hidden. They appear after the close and the new open below.
        setExtendedLists(true);
        open(name);
        for (const char* b : c.options) EXPECT_FALSE(child(page, qs(b))->isVisible()) << b;
        page->close();
        page = open(name);
        for (const char* b : c.options) EXPECT_TRUE(child(page, qs(b))->isVisible()) << b;
        page->close();
    }
}

TEST_F(LessonPageTest, ExtendedPageOpensOverItsTopicPageAndClosesAlone) {
    struct Case {
        const char* topic;
        const char* opener;
        const char* extended;
        // The button that leaves the extended page differs: "cmdFermer" on two of them and
        // "cmdListeSimple" on the other three. Either one closes only its own window.
        const char* back;
    };
    const Case cases[] = {
        {"frmAccNombNom6", "cmdRC", "frmAccNombNom7", "cmdFermer"},
        {"frmAccNombNom8", "cmdRC", "frmAccNombNom9", "cmdFermer"},
        {"frmAccGenrMétInvE", "cmdListeEtendue", "frmAccGenrMétInvEtendue", "cmdListeSimple"},
        {"frmAccGenrMétEuse", "cmdListeEtendue", "frmAccGenrMéteuseEtendue", "cmdListeSimple"},
        {"frmAccGenrMétEre", "cmdListeEtendue", "frmAccGenrMétereEtendue", "cmdListeSimple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        QWidget* topic = open(qs(c.topic));
        ASSERT_NE(topic, nullptr);
        click(topic, qs(c.opener));
        QWidget* extended = openWindow(qs(c.extended));
        ASSERT_NE(extended, nullptr);
        EXPECT_EQ(openWindow(qs(c.topic)), topic);
        click(extended, qs(c.back));
        EXPECT_EQ(openWindow(qs(c.extended)), nullptr);
        EXPECT_EQ(openWindow(qs(c.topic)), topic);
    }
}

// Only the pages marked so close frmAccNombNom8, and only when they load.
TEST_F(LessonPageTest, PagesThatCloseTheAilPageDoSoWhenTheyLoad) {
    for (const lessons::Page& row : lessons::pages()) {
        // The ail page has to be open before the other page loads, so it cannot be its own test
        // case.
        if (qs(row.name) == kAilPage) continue;
        SCOPED_TRACE(row.name);
        ASSERT_NE(open(kAilPage), nullptr);
        QWidget* page = open(qs(row.name));
        ASSERT_NE(page, nullptr);
        // Compares with the flag in both directions: a marked page must close the ail page, and an
        // unmarked one must leave it open.
        EXPECT_EQ(openWindow(kAilPage) == nullptr, row.closesAilPage);
        // Shown again while open: no load step, the ail page stays.
        open(kAilPage);
        EXPECT_EQ(open(qs(row.name)), page);
        EXPECT_NE(openWindow(kAilPage), nullptr);
        page->close();
        flushDeletions();
    }

    // The extended page of the ail page stays open.
    startProgram();
    QWidget* ail = open(kAilPage);
    click(ail, u"cmdRC"_s);
    // This menu entry opens frmAccGenrMembFam, whose load closes the ail page but must not touch
    // frmAccNombNom9, opened from it just before.
    start->action(u"mnuMembFam"_s)->trigger();
    EXPECT_EQ(openWindow(kAilPage), nullptr);
    EXPECT_NE(openWindow(u"frmAccNombNom9"_s), nullptr);
    EXPECT_NE(openWindow(u"frmAccGenrMembFam"_s), nullptr);
}

TEST_F(LessonPageTest, MissingRuleFilesLeaveEmptyBoxesAndNoMessage) {
    // The one file written shows that loading works at all, so the empty boxes below come from
    // missing files and not from a page that loads nothing.
    writeFile(lessons::ruleFileName(101), "fichier 101");
    QWidget* page = open(u"frmAccGenAdjn"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(str(shown(page, u"RTB(0)"_s)), "fichier 101");
    EXPECT_TRUE(shown(page, u"RTB(1)"_s).isEmpty());
    click(page, u"cmd3"_s);
    EXPECT_TRUE(shown(page, u"RTB(5)"_s).isEmpty());
    EXPECT_TRUE(folder.messages.empty());
}

TEST_F(LessonPageTest, EachRulesMenuEntryShowsItsPage) {
    startProgram();
    // Every entry of the "Règles" menu and its submenus.
    std::vector<QAction*> entries;
    // Submenus wait on this list until it is empty, so nesting of any depth is covered. An action
    // that opens a submenu is also kept as an entry and triggered like the others.
    std::vector<QMenu*> menus{start->findChild<QMenu*>(u"mnuRègles"_s)};
    ASSERT_NE(menus.front(), nullptr);
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* a : menu->actions()) {
            if (a->menu()) menus.push_back(a->menu());
            if (!a->isSeparator()) entries.push_back(a);
        }
    }
    int pagesShown = 0;
    for (QAction* entry : entries) {
        SCOPED_TRACE(str(entry->objectName()));
        const auto page = lessons::pageForMenuEntry(str(entry->objectName()));
        // topLevelWidgets() includes hidden windows. An entry without a page must leave the count
        // unchanged, which also rules out a window that was created but never shown.
        const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
        entry->trigger();
        if (!page) {
            EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
            continue;
        }
        QWidget* shownPage = openWindow(qs(*page));
        ASSERT_NE(shownPage, nullptr);
        EXPECT_TRUE(start->isEnabled());
        ++pagesShown;
        shownPage->close();
        // Removes the closed page now, so that its late deletion cannot change the window count
        // during a later entry.
        flushDeletions();
    }
    // Without a fixed total the test would still pass if no entry were linked to a page.
    EXPECT_EQ(pagesShown, 29);
}

// A word list whose 50 items are all the same.
QByteArray sameItems(const std::string& category, const std::string& phrase,
                     const std::string& answerTemplate, const std::string& answer) {
    // Builds one instruction line, then 50 items of five lines each, the first of them blank: 251
    // lines in all, each ending in CR LF. With equal items the expected answer is known whichever
    // item the exercise asks. Each conversion is dereferenced unchecked, so the texts must contain
    // only characters that code page 1252 has.
    std::string bytes = *textfile::utf8ToCp1252("Écris la réponse.") + "\r\n";
    for (int n = 1; n <= 50; ++n) {
        for (const std::string& line : {std::string(), category, phrase, answerTemplate, answer})
            bytes += *textfile::utf8ToCp1252(line) + "\r\n";
    }
    return QByteArray::fromStdString(bytes);
}

TEST_F(LessonPageTest, AideAfterAFirstWrongAnswerShowsThePagesItsRulePicks) {
    // The bytes are in code page 1252, like the word lists: \xE9 is "é" as a single byte, not
    // UTF-8. The file is written before the start window is created.
    folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
    startProgram();
    struct Case {
        const char* level;
        // All four strings are required; they are read by index without a size check.
        std::vector<std::string> item;  // category, phrase, template, answer
        const char* wrong;
        std::vector<const char*> pages;
    };
    const Case cases[] = {
        {"3", {"singulier", "le chat", "les .....", "les chats"}, "les chat", {"frmAccNombNom1"}},
        {"11",
         {"singulier", "un cheval", "..... .....", "des chevaux"},
         "les chevaux",  // a wrong determiner sends to its lesson too
         {"frmAccNombNom6", "frmAccNomDet"}},
        {"19B",
         {"masculin singulier", "Le manteau est beau.", "Les manteaux sont .....",
          "Les manteaux sont beaux."},
         "Les manteaux sont beau.",
         {"frmAccNombAdj2"}},
        {"19B",  // a colour named by a thing stays the same: the colour page, not "on ajoute un s"
         {"féminin singulier", "La chaussure est marron.", "Les chaussures sont ......",
          "Les chaussures sont marron."},
         "Les chaussures sont marrons.",
         {"frmAccNombAdj4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level gives the file name, so "19B" is written to Fichier19B.txt. The last two cases
        // share that level and the second overwrites the first one's list, so their different
        // lesson pages come from the item and the answer, not from the level.
        folder.write(u"Fichier"_s + qs(c.level) + u".txt"_s,
                     sameItems(c.item[0], c.item[1], c.item[2], c.item[3]));
        QWidget* exercise = openExerciseWindow(session, qs(c.level));
        ASSERT_NE(exercise, nullptr);
        auto* dots = child<QPushButton>(exercise, u"cmdEffacer"_s);
        // Pressed only when the window offers it. The setText that follows replaces the whole
        // field in either case.
        if (dots->isVisible() && dots->isEnabled()) dots->click();
        child<QLineEdit>(exercise, u"txtMotFin"_s)->setText(qs(c.wrong));
        // The wrong answer has to be submitted before help is asked for, since the pages depend on
        // it. The helper also checks that "cmdAide" is visible at that moment.
        click(exercise, u"cmdValider"_s);
        click(exercise, u"cmdAide"_s);
        for (const char* page : c.pages) EXPECT_NE(openWindow(qs(page)), nullptr) << page;
        EXPECT_TRUE(exercise->isEnabled());
        // Pages are closed after each case, so that one left open cannot satisfy the check of a
        // later case.
        for (const char* page : c.pages)
            if (QWidget* w = openWindow(qs(page))) w->close();
        exercise->close();
        flushDeletions();
    }
}

// ---------------------------------------------------------------------------

struct RulesWindowTest : LessonPageTest {
    // The rules window opens by the same call as the lesson pages, under its own name.
    QWidget* rules() { return open(kRules); }
};

TEST_F(RulesWindowTest, LooksLikeAnIndexOfTheLessons) {
    QWidget* w = rules();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(str(w->windowTitle()), "MOTAVIA     Règles");
    EXPECT_EQ(backgroundColour(w), QColor(0x80, 0x40, 0x00));
    EXPECT_EQ(w->minimumSize(), QSize(792, 577));
    EXPECT_EQ(w->maximumSize(), QSize(792, 577));
    auto* title = child<QLabel>(w, u"lblTitre"_s);
    EXPECT_EQ(str(title->text()), " MOTAVIA ");
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(title->font().pointSize(), 36);
    auto* level = child<QLabel>(w, u"lblNiveau"_s);
    EXPECT_EQ(str(level->text()), "Règles");
    EXPECT_EQ(level->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
    auto* close = child<QPushButton>(w, u"cmdFermer"_s);
    EXPECT_EQ(str(close->text()), "&Fermer");
    EXPECT_EQ(str(close->toolTip()), "Clique ici pour fermer cette fenêtre et revenir à la page de départ.");
    EXPECT_EQ(close->font().pointSize(), 24);
    EXPECT_TRUE(close->font().bold());
    EXPECT_EQ(w->findChildren<ShapeFrame*>().size(), 5);
    EXPECT_EQ(w->findChildren<LineShape*>().size(), 5);

    // One line of bold text each, every caption whole inside its button and
    // every button inside the window.
    const QRect inside(QPoint(0, 0), w->size());
    // The map sorts by row number, so the loop further down visits the rows from top to bottom.
    // Within a row the buttons keep the order in which rulesButtons() gives them.
    std::map<int, std::vector<const QPushButton*>> rows;
    for (const lessons::RulesButton& b : lessons::rulesButtons()) {
        SCOPED_TRACE(b.index);
        auto* button = child<QPushButton>(w, u"cmdR(%1)"_s.arg(b.index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(str(button->text()), b.text);
        EXPECT_TRUE(button->font().bold());
        EXPECT_LE(button->font().pointSizeF(), 14.25);
        // The caption must leave more than 4 pixels free: on a button 100 wide it may take 95 at
        // most.
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4);
        EXPECT_TRUE(inside.contains(button->geometry()));
        EXPECT_FALSE(button->geometry().intersects(close->geometry()));
        rows[b.row].push_back(button);
    }
    // Row by row from the top; in a row, left to right in the order of the indices.
    ASSERT_EQ(rows.size(), 14U);
    const QPushButton* rowAbove = nullptr;
    for (const auto& [row, buttons] : rows) {
        SCOPED_TRACE(row);
        if (rowAbove) {
            // QRect::bottom() is the last pixel row inside the button. One at y = 100 with height
            // 25 has its bottom at 124, so the next row may start at 125, touching it but not
            // overlapping. The same holds for right() below. Only the first button of the row
            // above is compared.
            EXPECT_GT(buttons.front()->y(), rowAbove->geometry().bottom());
        }
        for (std::size_t i = 1; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->y(), buttons[i - 1]->y());
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->geometry().right());
        }
        rowAbove = buttons.front();
    }
}

TEST_F(RulesWindowTest, TopicButtonsShowTheirPagesAndHeadingsNothing) {
    startProgram();
    QWidget* w = rules();
    ASSERT_NE(w, nullptr);
    for (const lessons::RulesButton& b : lessons::rulesButtons()) {
        SCOPED_TRACE(b.text);
        const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
        click(w, u"cmdR(%1)"_s.arg(b.index));
        // An empty page name marks a heading: its button can be clicked, but no window may be
        // created.
        if (b.page.empty()) {
            EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
            continue;
        }
        QWidget* page = openWindow(qs(b.page));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(openWindow(kRules), w);
        EXPECT_TRUE(w->isEnabled());
        page->close();
        flushDeletions();
    }

    // "ail" twice: one page, brought to the front the second time.
    click(w, u"cmdR(9)"_s);
    QWidget* ail = openWindow(kAilPage);
    ASSERT_NE(ail, nullptr);
    click(w, u"cmdR(9)"_s);
    EXPECT_EQ(openWindow(kAilPage), ail);
    // The same pointer alone would not reveal a second window with the same name, so the visible
    // ones are counted too.
    EXPECT_EQ(openCount(kAilPage), 1);

    // Asked again, the rules window is the one open; closed, it leaves its pages open.
    session.requestLessonPage(kRules);
    EXPECT_EQ(openCount(kRules), 1);
    click(w, u"cmdFermer"_s);
    EXPECT_EQ(openWindow(kRules), nullptr);
    // The page was opened from the rules window's button, yet it must survive that window's
    // closing as the same object.
    EXPECT_EQ(openWindow(kAilPage), ail);
}

}  // namespace
}  // namespace motavia::ui
