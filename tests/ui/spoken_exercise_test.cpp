// A series as a pupil who does not see the screen goes through it: Enter
// alone takes it from item to item with the focus in the answer box, and the
// screen reader is told the item, each verdict and the final score.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "exercise/ui/exercise_window.h"
#include "exercise/ui/feedback_windows.h"
#include "platform/ui/accessibility.h"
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
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

// Fifty times the same item: level 3's, or a sentence level's.
QByteArray fiftyCats(const std::string& category = "singulier", const std::string& phrase = "le chat",
                     const std::string& answerTemplate = "les .....",
                     const std::string& expected = "les chats") {
    std::vector<std::string> lines{"Écris le groupe nominal au pluriel."};
    for (int n = 1; n <= 50; ++n) lines.insert(lines.end(), {"", category, phrase, answerTemplate, expected});
    return crlf(lines);
}

// The texts as a screen reader gets them, with their narrow no-break spaces
// written as plain blanks.
std::string spoken(const QString& s) {
    QString plain = s;
    plain.replace(QChar(0x202F), u' ');
    return str(plain);
}

struct SpokenSeries : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;
    QWidget* window = nullptr;

    void SetUp() override {
        ExerciseWindow::randomFactory() = [] { return std::make_unique<FirstOfPool>(); };
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
        folder.write(u"Fichier3.txt"_s, fiftyCats());
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
    }
    void TearDown() override {
        closeBravo(session->windows());
        closeEnd(session->windows());
        start.reset();
        session.reset();
        ExerciseWindow::randomFactory() = nullptr;
    }
    void openLevel3(const QString& code = u"3"_s) {
        openExerciseWindow(*session, code);
        window = openWindow(u"frmNiveau"_s + code);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QLineEdit* box() const { return child<QLineEdit>(window, u"txtMotFin"_s); }
    std::string said() const { return spoken(child<Announcer>(window, u"annonce"_s)->said()); }
    // Alt and the underlined letter of a button, as a pupil without a mouse
    // presses it (sent to the window as the system would, so that it goes
    // through the shortcuts); the button answers once it has shown itself
    // pressed.
    void press(const QString& button, Qt::Key letter) {
        QSignalSpy clicked(child<QPushButton>(window, button), &QAbstractButton::clicked);
        QTest::keyClick(window->windowHandle(), letter, Qt::AltModifier);
        ASSERT_TRUE(!clicked.isEmpty() || clicked.wait(5000)) << str(button);
    }
    // The dots button's caption has no shortcut letter: Tab from the answer
    // box reaches it, and Space presses it.
    void dots() {
        QTest::keyClick(box(), Qt::Key_Tab);
        auto* button = child<QPushButton>(window, u"cmdEffacer"_s);
        ASSERT_EQ(window->focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
    }
    void validate() { press(u"cmdValider"_s, Qt::Key_V); }
    void nextItem() { press(u"cmdSuivant"_s, Qt::Key_S); }
    // The dots, the pupil's words after the template's, "Valider".
    void answerWithKeys(const QString& typed) {
        dots();
        ASSERT_FALSE(box()->isReadOnly());
        QTest::keyClicks(box(), typed);
        validate();
    }
};

TEST_F(SpokenSeries, TheKeyboardTakesTheSeriesOnWithTheFocusInTheAnswerBox) {
    openLevel3();
    EXPECT_EQ(window->focusWidget(), box());
    EXPECT_TRUE(box()->isReadOnly());  // the dots button comes first

    // Enter in the answer box does not validate: "Valider" does, with Alt+V.
    dots();
    QTest::keyClicks(box(), u"chats"_s);
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_TRUE(child<QLabel>(window, u"lblNbPoints"_s)->text().isEmpty());
    validate();
    EXPECT_EQ(str(child<QLabel>(window, u"lblNbPoints"_s)->text()), "10");
    EXPECT_EQ(said(), "Bonne réponse ! Ton score : 10 sur 100.");
    EXPECT_EQ(window->focusWidget(), box());

    nextItem();  // the next item, the focus back in the box
    EXPECT_EQ(str(child<QLabel>(window, u"lblNbEssais"_s)->text()), "2");
    EXPECT_EQ(str(box()->text()), "les .....");
    EXPECT_EQ(window->focusWidget(), box());
    EXPECT_EQ(said(),
              "GN de départ : le chat, singulier. À écrire : pluriel. Écris le groupe nominal au pluriel.");

    answerWithKeys(u"chat"_s);
    EXPECT_EQ(said(), "Tu t'es trompé ! Tu peux cliquer sur Aide avant de corriger ta réponse.");
    EXPECT_FALSE(box()->isReadOnly());  // the second chance is typed in the same box
    EXPECT_EQ(window->focusWidget(), box());
    validate();
    EXPECT_EQ(said(), "Tu t'es encore trompé. La bonne réponse est : les chats.");
    EXPECT_EQ(str(box()->text()), "les chats");
    EXPECT_EQ(window->focusWidget(), box());
}

// The sentence levels meet a first miss with the words found wrong.
TEST_F(SpokenSeries, ASentenceLevelSaysTheWrongWords) {
    folder.write(u"Fichier18J.txt"_s,
                 fiftyCats("masculin", "un petit chat", "..... ..... .....", "une petite chatte"));
    openLevel3(u"18J"_s);
    answerWithKeys(u"une petit chate"_s);
    EXPECT_EQ(said(), "Tu t'es trompé. Mots faux : petit, chate.");
    EXPECT_EQ(window->focusWidget(), box());
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box(), u"une petite chatte"_s);
    validate();
    EXPECT_EQ(said(), "Bonne réponse ! Ton score : 5 sur 100.");
}

TEST_F(SpokenSeries, TheEndOfTheSeriesSaysTheScoreFromFermer) {
    openLevel3();
    for (int n = 1; n <= 10; ++n) {
        answerWithKeys(n == 4 ? u"chien"_s : u"chats"_s);
        if (n == 4) validate();  // wrong twice
        if (n < 10) nextItem();
    }
    EXPECT_EQ(said(), "Bonne réponse ! La série est finie : ton score est de 90 sur 100.");
    auto* close = child<QPushButton>(window, u"cmdFermer"_s);
    EXPECT_EQ(window->focusWidget(), close);
    EXPECT_TRUE(folder.read(u"Zoé.txt"_s).startsWith("   3         90"));
}

TEST_F(SpokenSeries, TheLastItemWrongTwiceSaysTheAnswerAndTheScore) {
    openLevel3();
    for (int n = 1; n <= 9; ++n) {
        answerWithKeys(u"chats"_s);
        nextItem();
    }
    answerWithKeys(u"chat"_s);
    validate();
    EXPECT_EQ(said(),
              "Tu t'es encore trompé. La bonne réponse est : les chats. La série est finie : ton score est "
              "de 90 sur 100.");
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);  // nothing more to do in this series
    EXPECT_EQ(str(child<QLabel>(window, u"lblNbEssais"_s)->text()), "10");
}

TEST_F(SpokenSeries, TheAnswerBoxIsNamedDescribesTheItemAndIsATabStop) {
    session->changeMenus([](session::MenuState& m) {
        m.rightPassword(true, true);
        m.clickErasedMode();
    });
    openLevel3();
    EXPECT_EQ(str(box()->accessibleName()), "Ta réponse");
    EXPECT_EQ(spoken(box()->accessibleDescription()),
              "GN de départ : le chat, singulier. À écrire : pluriel. Écris le groupe nominal au pluriel.");
    dots();  // in the erased mode the starting phrase goes, from the screen and from what is said
    EXPECT_EQ(spoken(box()->accessibleDescription()),
              "À écrire : pluriel. Écris le groupe nominal au pluriel.");

    // Tab comes round to the answer box from the buttons.
    child<QPushButton>(window, u"cmdValider"_s)->setFocus();
    for (int i = 0; i < 20 && window->focusWidget() != box(); ++i)
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), box());
}

// A screen reader knows the announcer as a notification whose name is what
// it says, and hears it when it comes on screen.
TEST_F(SpokenSeries, TheAnnouncerIsANotificationShownWithEachMessage) {
    openLevel3();
    auto* announcer = child<Announcer>(window, u"annonce"_s);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Notification);
    answerWithKeys(u"chats"_s);
    EXPECT_TRUE(announcer->isVisible());
    EXPECT_EQ(spoken(node->text(QAccessible::Name)), "Bonne réponse ! Ton score : 10 sur 100.");
    EXPECT_EQ(announcer->size(), QSize(0, 0));  // nothing of it on screen
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace motavia::ui
