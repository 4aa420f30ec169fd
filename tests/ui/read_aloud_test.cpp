// Reading aloud in the exercise windows: the two speaker buttons and their
// keys say the instruction and the starting phrase of the current item, never
// the answer; in the erased-phrase mode the phrase only before the pupil
// starts writing; without a French voice the buttons say what to install; the
// Options entry switches them; a speech that never ends holds nothing up.
// What is said is recorded by the tests' speech (recording_speech.h).
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "exercise/level_rules.h"
#include "exercise/ui/exercise_window.h"
#include "exercise/ui/feedback_windows.h"
#include "platform/ui/look.h"
#include "recording_speech.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {
namespace {

using motavia::testing::child;
using motavia::testing::FirstOfPool;
using motavia::testing::openWindow;
using motavia::testing::recordingSpeech;
using motavia::testing::str;
using motavia::testing::wired;
using motavia::testing::WorkingFolder;

struct ReadAloud : ::testing::Test {
    WorkingFolder folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<StartWindow> start;
    testing::RecordingSpeech& speech = recordingSpeech();

    void SetUp() override {
        ExerciseWindow::randomFactory() = [] { return std::make_unique<FirstOfPool>(); };
        speech.reset();
        folder.copyContent();
        folder.write(u"DEFAUT.txt"_s, "CM1\r\nZo\xE9\r\n");
    }
    void TearDown() override {
        if (session) {
            closeBravo(session->windows());
            closeEnd(session->windows());
        }
        start.reset();
        session.reset();
        ExerciseWindow::randomFactory() = nullptr;
        speech.reset();
    }
    void startProgram() {
        session = std::make_unique<Session>();
        start = std::make_unique<StartWindow>(wired(*session));
        start->show();
    }
    ExerciseWindow* open(const QString& code) {
        openExerciseWindow(*session, code);
        return static_cast<ExerciseWindow*>(openWindow(u"frmNiveau"_s + code));
    }
    QAction* entry() { return start->findChild<QAction*>(u"mnuLectureVoixHaute"_s); }
    static QPushButton* phraseButton(QWidget* w) { return child<QPushButton>(w, u"cmdEcouterDépart"_s); }
    static QPushButton* instructionButton(QWidget* w) {
        return child<QPushButton>(w, u"cmdEcouterConsigne"_s);
    }
    static QString phraseShown(QWidget* w) { return child<QLabel>(w, u"lblMotDép"_s)->text(); }
    static void dots(QWidget* w) { child<QPushButton>(w, u"cmdEffacer"_s)->click(); }
    static void validate(QWidget* w, const QString& typed) {
        child<QLineEdit>(w, u"txtMotFin"_s)->setText(typed);
        child<QPushButton>(w, u"cmdValider"_s)->click();
    }
    // A key presses its button as a click would, a moment later: waits (with
    // a deadline) until `count` requests were made.
    bool saysWithin(qsizetype count) {
        return QTest::qWaitFor([&] { return speech.said.size() >= count; }, 2000);
    }
    // F2 on a window where the phrase must not be heard: F3 after it says
    // the instruction, and since the keys' clicks come in order, the phrase
    // would have come first.
    void phraseKeyDoesNothing(QWidget* w, const char* when) {
        const qsizetype before = speech.said.size();
        QTest::keyClick(w, Qt::Key_F2);
        QTest::keyClick(w, Qt::Key_F3);
        ASSERT_TRUE(saysWithin(before + 1)) << when;
        EXPECT_EQ(speech.said.size(), before + 1) << when;
        EXPECT_EQ(speech.said.back(), child<QLabel>(w, u"lblExplications"_s)->text()) << when;
    }
    // The window in front and active, so that its keys reach it.
    static bool activate(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w, 2000);
    }
};

TEST_F(ReadAloud, EveryLevelSaysItsInstructionAndPhraseNeverTheAnswer) {
    startProgram();
    for (const exercise::LevelSettings& level : exercise::levelSettings()) {
        const QString code = qs(level.visible);
        SCOPED_TRACE(level.visible);
        ExerciseWindow* w = open(code);
        ASSERT_NE(w, nullptr);
        const bool sentences = level.correction == exercise::Correction::WrongWords;
        EXPECT_EQ(str(instructionButton(w)->accessibleName()), "Écouter la consigne");
        EXPECT_EQ(str(phraseButton(w)->accessibleName()),
                  sentences ? "Écouter la phrase de départ" : "Écouter le groupe nominal de départ");
        EXPECT_EQ(instructionButton(w)->shortcut(), QKeySequence(Qt::Key_F3));
        EXPECT_EQ(phraseButton(w)->shortcut(), QKeySequence(Qt::Key_F2));
        EXPECT_TRUE(str(phraseButton(w)->toolTip()).find("(F2)") != std::string::npos);
        speech.said.clear();
        phraseButton(w)->click();
        instructionButton(w)->click();
        ASSERT_EQ(speech.said.size(), 2);
        EXPECT_EQ(speech.said[0], phraseShown(w));
        EXPECT_EQ(str(speech.said[0]), w->series().current().phrase);
        EXPECT_EQ(speech.said[1], child<QLabel>(w, u"lblExplications"_s)->text());
        EXPECT_FALSE(speech.said[1].isEmpty());
        // Never the answer, nor what the box holds.
        const QString box = child<QLineEdit>(w, u"txtMotFin"_s)->text();
        for (const QString& said : speech.said) {
            EXPECT_NE(str(said), w->series().current().expected);
            EXPECT_NE(said, box);
        }
        w->close();
    }
}

// After a second miss the answer is on screen in red: the phrase button
// still says the phrase, and nothing ever says the answer.
TEST_F(ReadAloud, KeysSayThePhraseAndTheInstructionOfTheCurrentItem) {
    startProgram();
    ExerciseWindow* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    if (!activate(w)) GTEST_SKIP() << "this platform does not make windows active";
    QTest::keyClick(w, Qt::Key_F2);
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_TRUE(saysWithin(2));
    ASSERT_EQ(speech.said, (QStringList{phraseShown(w), child<QLabel>(w, u"lblExplications"_s)->text()}));

    const QString first = phraseShown(w);
    dots(w);
    validate(w, u"zzz"_s);
    validate(w, u"zzz"_s);
    speech.said.clear();
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(saysWithin(1));
    EXPECT_EQ(speech.said, QStringList{first});
    child<QPushButton>(w, u"cmdSuivant"_s)->click();
    ASSERT_NE(phraseShown(w), first);
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(saysWithin(2));
    EXPECT_EQ(speech.said, (QStringList{first, phraseShown(w)}));
    for (const QString& said : speech.said) EXPECT_NE(str(said), w->series().table().back().expected);
}

// Erased-phrase mode: the phrase can be heard while it is on screen before
// the dots button, never once the pupil writes, even when a wrong answer
// shows it again; the dots cut short a phrase still being read.
TEST_F(ReadAloud, ErasedModeThePhraseOnlyBeforeWriting) {
    startProgram();
    session->changeMenus([](session::MenuState& m) {
        m.rightPassword(true, true);
        m.clickErasedMode();
    });
    ExerciseWindow* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    if (!activate(w)) GTEST_SKIP() << "this platform does not make windows active";
    const QString phrase = phraseShown(w);
    EXPECT_TRUE(phraseButton(w)->isEnabled());
    phraseButton(w)->click();
    EXPECT_EQ(speech.said, QStringList{phrase});
    const int stopsBefore = speech.stops;

    dots(w);
    EXPECT_GT(speech.stops, stopsBefore);
    EXPECT_FALSE(phraseButton(w)->isEnabled());
    EXPECT_TRUE(instructionButton(w)->isEnabled());
    phraseButton(w)->click();
    EXPECT_EQ(speech.said, QStringList{phrase});
    phraseKeyDoesNothing(w, "writing");
    validate(w, u"zzz"_s);  // the phrase comes back on screen for the second chance
    EXPECT_TRUE(child(w, u"lblMotDép"_s)->isVisible());
    EXPECT_FALSE(phraseButton(w)->isEnabled());
    phraseKeyDoesNothing(w, "second chance");
    validate(w, u"zzz"_s);
    EXPECT_FALSE(phraseButton(w)->isEnabled());
    phraseKeyDoesNothing(w, "answer shown");
    for (const QString& said : speech.said) EXPECT_NE(str(said), w->series().current().expected);

    child<QPushButton>(w, u"cmdSuivant"_s)->click();
    EXPECT_TRUE(phraseButton(w)->isEnabled());
    speech.said.clear();
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(saysWithin(1));
    EXPECT_EQ(speech.said, QStringList{phraseShown(w)});
}

// No engine, or one without a French voice: the buttons stay, disabled,
// saying what to install; the menu entry is off and cannot be turned on.
TEST_F(ReadAloud, WithoutAFrenchVoiceTheButtonsSayWhatToInstall) {
    const struct {
        const char* what;
        bool engine;
        bool french;
    } cases[] = {{"no engine", false, false}, {"no French voice", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        speech.become(c.engine, c.french, Speech::State::Ready);
        startProgram();
        EXPECT_TRUE(entry()->isChecked());  // nothing known before the first use
        // Opening the Options menu is a first use.
        QMetaObject::invokeMethod(start->findChild<QMenu*>(u"mnuOptions"_s), "aboutToShow");
        EXPECT_FALSE(entry()->isChecked());
        EXPECT_FALSE(entry()->isEnabled());
        EXPECT_TRUE(str(entry()->toolTip()).find("speech-dispatcher") != std::string::npos);
        ExerciseWindow* w = open(u"3"_s);
        ASSERT_NE(w, nullptr);
        for (QPushButton* b : {phraseButton(w), instructionButton(w)}) {
            EXPECT_TRUE(b->isVisible()) << str(b->objectName());
            EXPECT_FALSE(b->isEnabled()) << str(b->objectName());
            EXPECT_TRUE(str(b->toolTip()).find("installez speech-dispatcher et espeak-ng") !=
                        std::string::npos)
                << str(b->toolTip());
        }
        phraseButton(w)->click();
        session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
        EXPECT_FALSE(entry()->isEnabled());
        EXPECT_TRUE(start->findChild<QAction*>(u"mnuBoutonPoints"_s)->isEnabled());
        EXPECT_TRUE(speech.said.isEmpty());
        start.reset();
        session.reset();
        speech.reset();
    }
}

// The teacher's entry: it needs the password, ends teacher mode, and hides
// or shows the buttons of a window already open.
TEST_F(ReadAloud, TheOptionsEntrySwitchesTheButtons) {
    startProgram();
    ExerciseWindow* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_FALSE(entry()->isEnabled());
    EXPECT_TRUE(phraseButton(w)->isVisible());

    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    ASSERT_TRUE(entry()->isEnabled());
    entry()->trigger();
    EXPECT_FALSE(entry()->isChecked());
    EXPECT_FALSE(entry()->isEnabled());  // teacher mode is over
    EXPECT_FALSE(phraseButton(w)->isVisible());
    EXPECT_FALSE(instructionButton(w)->isVisible());
    phraseButton(w)->click();
    EXPECT_TRUE(speech.said.isEmpty());

    session->changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    entry()->trigger();
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_TRUE(phraseButton(w)->isVisible());
    EXPECT_TRUE(phraseButton(w)->isEnabled());
}

// A speech that stays in Speaking (stop() never answers): the pupil goes on
// through the items, and each new request is sent at once.
TEST_F(ReadAloud, ASpeechThatNeverEndsHoldsNothingUp) {
    startProgram();
    speech.stuck = true;
    ExerciseWindow* w = open(u"3"_s);
    ASSERT_NE(w, nullptr);
    phraseButton(w)->click();
    ASSERT_EQ(speech.state(), Speech::State::Speaking);
    for (int item = 2; item <= 4; ++item) {
        dots(w);
        validate(w, qs(w->series().current().expected));
        child<QPushButton>(w, u"cmdSuivant"_s)->click();
        EXPECT_EQ(w->series().itemNumber(), item);
        EXPECT_TRUE(phraseButton(w)->isEnabled());
        phraseButton(w)->click();
        EXPECT_EQ(speech.said.back(), phraseShown(w));
    }
    EXPECT_EQ(speech.said.size(), 4);
    EXPECT_EQ(speech.state(), Speech::State::Speaking);
}

// Qt TextToSpeech comes only with the speech module, found from the build
// folder like the program finds it beside itself; the program (linked like
// this test program) does not load it at start.
TEST(SpeechModule, IsFoundAndTextToSpeechIsNotLinkedWithTheUiLibrary) {
    EXPECT_TRUE(speechModuleAvailable());
    QProcess ldd;
    ldd.start(u"ldd"_s, {QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(ldd.waitForFinished(30'000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QByteArray libraries = ldd.readAllStandardOutput();
    EXPECT_TRUE(libraries.contains("libQt6Widgets")) << libraries.constData();
    EXPECT_FALSE(libraries.contains("TextToSpeech")) << libraries.constData();
    EXPECT_FALSE(libraries.contains("speechd")) << libraries.constData();
}

}  // namespace
}  // namespace motavia::ui
