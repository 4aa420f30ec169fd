// What a screen reader finds in the program's windows: each window is a
// window (or a dialog) with a name, and every control the keyboard can reach
// has a name too. The accessible tree is walked as assistive technology walks
// it, through QAccessible.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/word_list_editor.h"
#include "exercise/ui/exercise_window.h"
#include "exercise/ui/feedback_windows.h"
#include "lessons/ui/doc_windows.h"
#include "lessons/ui/lesson_page.h"
#include "pupils/ui/name_dialogs.h"
#include "pupils/ui/password_dialogs.h"
#include "results/ui/results_readers.h"
#include "session/ui/session.h"
#include "start/ui/level_pages.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia {
namespace {

using motavia::testing::openWindow;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;
using ui::Session;
using ui::StartWindow;

// The controls of `window` that the keyboard can reach and that have no name,
// as "role objectName" lines.
void unnamedControls(QAccessibleInterface* node, std::vector<std::string>& found, int depth = 0) {
    if (!node || !node->isValid() || depth > 40) return;
    const QAccessible::State state = node->state();
    if (state.invisible) return;
    if (state.focusable && node->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = node->object();
        found.push_back(std::to_string(static_cast<int>(node->role())) + " " +
                        (object ? str(object->objectName()) : std::string("?")));
    }
    for (int i = 0; i < node->childCount(); ++i) unnamedControls(node->child(i), found, depth + 1);
}

struct Accessibility : motavia::testing::ProgramWithAPupil {
    // Checks a window: its role and name, and the names of its controls.
    void check(QWidget* window, const char* what) {
        ASSERT_NE(window, nullptr) << what;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(node, nullptr) << what;
        const QAccessible::Role role = node->role();
        EXPECT_TRUE(role == QAccessible::Window || role == QAccessible::Dialog) << what << ": role " << role;
        EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << what << " has no name";
        std::vector<std::string> unnamed;
        unnamedControls(node, unnamed);
        for (const std::string& control : unnamed) ADD_FAILURE() << what << ": no name for " << control;
    }
};

TEST_F(Accessibility, EveryWindowAndEveryControlHasAName) {
    check(start.get(), "start window");
    const struct {
        const char* what;
        QString window;
        std::function<void(Session&)> open;
    } windows[] = {
        {"exercise window", u"frmNiveau3"_s, [](Session& s) { ui::openExerciseWindow(s, u"3"_s); }},
        {"second page", u"frmSuite"_s, [](Session& s) { ui::showSecondPage(s); }},
        {"lesson page", u"frmAccGenAdjn"_s, [](Session& s) { ui::showLessonPage(s, u"frmAccGenAdjn"_s); }},
        {"pupil dialog", u"frmEntréeChoixElève"_s, [](Session& s) { ui::openPupilDialog(s, nullptr); }},
        {"class dialog", u"frmEntréeChoixClasse"_s, [](Session& s) { ui::openClassDialog(s); }},
        {"password", u"frmMotDePasse"_s, [](Session& s) { ui::openPasswordDialog(s); }},
        {"password change", u"frmChangerMotDePasse"_s, [](Session& s) { ui::openPasswordChangeDialog(s); }},
        {"pupil's results", u"frmLecRésElCh"_s, [](Session& s) { ui::openPupilResultsReader(s); }},
        {"class's results", u"frmLectRésultElèves"_s, [](Session& s) { ui::openClassResultsReader(s); }},
        {"word-list editor", u"frmChange11"_s, [](Session& s) { ui::openWordListEditor(s); }},
        {"documentation", u"frmDoc"_s, [](Session& s) { ui::openDocumentation(s); }},
        {"about", u"frmApropos"_s, [](Session& s) { ui::openAbout(s); }},
    };
    for (const auto& w : windows) {
        w.open(*session);
        QApplication::processEvents();
        QWidget* window = openWindow(w.window);
        check(window, w.what);
        if (window) window->close();
        QApplication::processEvents();
    }
}

// The feedback windows have no title bar: their name is what they show.
TEST_F(Accessibility, FeedbackWindowsAreNamed) {
    check(ui::showBravo(session->windows(), false), "Bravo");
    check(ui::showEnd(session->windows(), false), "end of series");
    ui::closeBravo(session->windows());
    ui::closeEnd(session->windows());
}

// The answer box says what to write: the instruction and the change asked,
// never the starting phrase (which the erased mode hides).
TEST_F(Accessibility, TheAnswerBoxSaysWhatToWrite) {
    ui::openExerciseWindow(*session, u"3"_s);
    QWidget* window = openWindow(u"frmNiveau3"_s);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QLineEdit*>(u"txtMotFin"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(str(box->accessibleName()), "Ta réponse");
    EXPECT_FALSE(box->accessibleDescription().isEmpty());
    // The level buttons of the start window carry their level's title.
    auto* first = start->findChild<QPushButton*>(u"cmd1"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->accessibleDescription().isEmpty());
}

}  // namespace
}  // namespace motavia

namespace motavia::ui {
namespace {

// What a screen reader asks of a one-line entry as the pupil moves by
// characters, words or lines: each piece of the text at, before and after a
// place. The answer box begins with a blank on most levels (" musicienne",
// the caret at the start), where the toolkit's own entry never answered a
// question about the word, and the program froze.
TEST(EntryText, AScreenReaderGetsEachPieceOfTheTextAtOnce) {
    struct Case {
        const char* text;
        int offset;
        QAccessible::TextBoundaryType kind;
        const char* before;
        const char* at;
        const char* after;
    };
    const Case cases[] = {
        {" musicienne", 0, QAccessible::WordBoundary, "", " ", "musicienne"},
        {" musicienne", 3, QAccessible::WordBoundary, " ", "musicienne", ""},
        {" musicienne", 11, QAccessible::WordBoundary, " ", "musicienne", ""},
        {"une petite chatte", 5, QAccessible::WordBoundary, " ", "petite", " "},
        {"une petite chatte", 0, QAccessible::CharBoundary, "", "u", "n"},
        {"des élèves", 5, QAccessible::CharBoundary, "é", "l", "è"},
        {" musicienne", 0, QAccessible::LineBoundary, "", " musicienne", ""},
        {"Le chat dort. Il rêve.", 3, QAccessible::SentenceBoundary, "", "Le chat dort. ", "Il rêve."},
        {"", 0, QAccessible::WordBoundary, "", "", ""},
        {"  ", 0, QAccessible::WordBoundary, "", "  ", ""},
    };
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(node, nullptr);
    QAccessibleTextInterface* text = node->textInterface();
    ASSERT_NE(text, nullptr);
    for (const Case& c : cases) {
        edit->setText(QString::fromUtf8(c.text));
        int start = -1;
        int end = -1;
        const std::string where = std::string(c.text) + " @" + std::to_string(c.offset);
        EXPECT_EQ(testing::str(text->textBeforeOffset(c.offset, c.kind, &start, &end)), c.before) << where;
        EXPECT_EQ(testing::str(text->textAtOffset(c.offset, c.kind, &start, &end)), c.at) << where;
        EXPECT_EQ(testing::str(text->text(start, end)), c.at) << where;
        EXPECT_EQ(testing::str(text->textAfterOffset(c.offset, c.kind, &start, &end)), c.after) << where;
    }
    edit->setText(u"les chats"_s);
    EXPECT_EQ(text->characterCount(), 9);
    EXPECT_EQ(node->text(QAccessible::Value), u"les chats"_s);
    edit->setSelection(4, 5);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 9));
    // A password is known only as stars, whenever the field becomes one.
    edit->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(node->text(QAccessible::Value), u"*********"_s);
    EXPECT_EQ(text->text(0, 3), u"***"_s);
    EXPECT_TRUE(node->state().passwordEdit);
}

}  // namespace
}  // namespace motavia::ui
