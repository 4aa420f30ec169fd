// The whole program, windows and all, killed (kill -9) at any moment while it
// saves: the word list the editor saves, the pupil register a dialog adds to
// and a pupil's results file are each as before or as after, never cut, and
// the next start finds a folder it can use at once.
//
// The program that is killed is this test binary started again with
// MOTAVIA_TEST_SAVE_LOOP set to a working folder: it then runs saveForever
// instead of the tests.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "catalogue/folder_lock.h"
#include "catalogue/registers.h"
#include "catalogue/text_file.h"
#include "editor/editor_model.h"
#include "editor/ui/word_list_editor.h"
#include "exercise/results_record.h"
#include "exercise/word_list.h"
#include "platform/ui/message_box.h"
#include "pupils/ui/simple_combo.h"
#include "save_loop.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"
#include "ui_fixture.h"

using namespace Qt::StringLiterals;

namespace motavia::testing {

namespace {

constexpr auto kEditor = u"frmChange11";
constexpr auto kPupilDialog = u"frmEntréeChoixElève";
const std::string kPhrase = "la phrase du tour ";
constexpr std::string_view kResultsPrefix = "   12A        ";

QWidget* window(const char16_t* name) { return openWindow(QString::fromUtf16(name)); }

// One round: the editor saves level 14D with a phrase that names the round,
// the pupil dialog adds "Élève <round>" to CM1, and a series is recorded.
bool saveRound(ui::Session& session, ui::StartWindow& start, int round) {
    // Unique to this round of this program, so that every save changes something.
    const QString number = QString::number(::getpid()) + u"-"_s + QString::number(round);
    QFile level(u"NIVEAU.txt"_s);
    if (!level.open(QIODevice::WriteOnly)) return false;
    level.write("14D\r\n");
    level.close();
    session.requestWordListEditor(u"14D"_s);
    QWidget* editor = window(kEditor);
    if (!editor) return false;
    for (int page = 1; page < 5; ++page) child<QPushButton>(editor, u"cmdSuivants"_s)->click();
    child<QLineEdit>(editor, QString::fromUtf8(editor::boxName(editor::Field::Phrase)) + u"(0)"_s)
        ->setText(QString::fromStdString(kPhrase) + number);
    child<QPushButton>(editor, u"cmdEnregistrer"_s)->click();
    child<QPushButton>(editor, u"cmdQuitter"_s)->click();

    start.action(u"mnuEntChoixElève"_s)->trigger();
    QWidget* dialog = window(kPupilDialog);
    if (!dialog) return false;
    auto* combo = child<ui::SimpleCombo>(dialog, u"Combo1"_s);
    combo->setText(u"Élève "_s + number);
    child<QPushButton>(dialog, u"cmdAjouter"_s)->click();
    combo->setText(u"Élève "_s + number);
    child<QPushButton>(dialog, u"cmdOK"_s)->click();

    std::array<exercise::CompleteEntry, exercise::kSeriesLength> entries{};
    exercise::recordSeries(*motavia::names::PupilName::of("Zoé"), "12A", round % 101, 90, entries,
                           exercise::today(), {});
    QApplication::processEvents();
    return true;
}

}  // namespace

int saveForever(const char* folder) {
    QDir::setCurrent(QString::fromLocal8Bit(folder));
    ui::messages::setInterceptor([](const ui::messages::Message&) { return true; });
    ui::Session session;
    ui::StartWindow start(wired(session));
    start.show();
    session.changeMenus([](session::MenuState& m) { m.rightPassword(true, true); });
    session.change([](session::SessionState& s) { s.classChosen("CM1"); });
    // Tells the test that saving starts now.
    const char ready = '!';
    if (::write(STDOUT_FILENO, &ready, 1) != 1) return 1;
    for (int round = 1;; ++round)
        if (!saveRound(session, start, round)) return 2;
}

namespace {

// The program saving in `folder` is killed after `delay`; true when it had
// started saving by then.
bool killWhileSaving(const QString& folder, std::chrono::microseconds delay) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const ::pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::close(ready[0]);
        ::setenv("MOTAVIA_TEST_SAVE_LOOP", folder.toLocal8Bit().constData(), 1);
        ::execl("/proc/self/exe", "motavia_ui_tests", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char started = 0;
    const bool saving = ::read(ready[0], &started, 1) == 1;
    ::close(ready[0]);
    if (saving) std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Killed, not ended of itself (a round that could not be done ends it).
    return saving && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KilledProgram, EverySaveIsWholeOrNotMadeAndTheNextStartGoesOn) {
    WorkingFolder folder;
    folder.copyContent();
    folder.write(u"CLASSES.txt"_s, "CM1\r\n");
    folder.write(u"ELEVESCM1.txt"_s, "Zo\xE9\r\n");
    const QByteArray shippedList = folder.read(u"Fichier14D.txt"_s);
    const std::filesystem::path work = QFile::encodeName(folder.path()).toStdString();

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> microseconds(0, 60000);
    constexpr int kKills = 25;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_TRUE(killWhileSaving(folder.path(), std::chrono::microseconds(microseconds(random))));

        // The word list: the shipped one, or one saved whole by a round.
        const exercise::WordListRead list = exercise::readWordList("14D", work);
        ASSERT_EQ(list.status, exercise::WordListRead::Status::Ok);
        const std::string& phrase = list.list.items[40].phrase;
        if (folder.read(u"Fichier14D.txt"_s) != shippedList) {
            EXPECT_TRUE(phrase.starts_with(kPhrase)) << phrase;
        }

        // The register: whole lines, each a pupil added by a round.
        const QByteArray pupils = folder.read(u"ELEVESCM1.txt"_s);
        ASSERT_TRUE(pupils.endsWith("\r\n"));
        for (const std::string& name : registers::read("ELEVESCM1.txt", work).lines)
            EXPECT_TRUE(name == "Zoé" || name.starts_with("Élève ")) << name;

        // The results: whole lines only.
        const QByteArray results = folder.read(u"Zoé.txt"_s);
        if (results != "<missing>") {
            ASSERT_TRUE(results.isEmpty() || results.endsWith("\r\n"));
            for (const std::string& line : textfile::splitLines(results.toStdString()))
                EXPECT_TRUE(line.starts_with(kResultsPrefix) &&
                            line.size() == resultsline::format("12A", 1, exercise::today()).size())
                    << line;
        }
    }

    // The next start clears what the killed program left and changes a
    // register at once (its lock, if it held one, is known to be dead).
    ui::Session session;
    ui::StartWindow start(wired(session));
    start.show();
    for (const auto& entry : std::filesystem::directory_iterator(work))
        EXPECT_EQ(entry.path().filename().string().find(".motavia-"), std::string::npos) << entry.path();
    const auto wait = folderlock::setWaitLimit(std::chrono::milliseconds(0));
    EXPECT_EQ(registers::update(
                  "ELEVESCM1.txt", [](auto& lines) { lines.push_back("Dernier"); }, work)
                  .status,
              textfile::Status::Ok);
    folderlock::setWaitLimit(wait);
}

}  // namespace
}  // namespace motavia::testing
