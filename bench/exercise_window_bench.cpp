// Opening an exercise window (read its word list, draw the first item, show
// it) against showing a bare window of the same size, in interleaved rounds
// (bench/paired.h). And the heap an exercise window leaves behind when it is
// closed: a pupil opens dozens in a morning on one classroom computer.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue/text_file.h"
#include "exercise/ui/exercise_window.h"
#include "heap.h"
#include "paired.h"
#include "session/ui/session.h"
#include "start/ui/start_window.h"

namespace {

// A working folder holding a full word list for level 3 and a default pupil.
class BenchFolder {
public:
    BenchFolder() : m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir.path());
        std::vector<std::string> lines{"Écris le nom au pluriel."};
        for (int n = 1; n <= 50; ++n) {
            const std::string k = std::to_string(n);
            lines.insert(lines.end(), {"", "singulier", "le château" + k, "les .....", "les châteaux" + k});
        }
        motavia::textfile::writeLines("Fichier3.txt", lines);
        motavia::textfile::writeLines("DEFAUT.txt", {"CM1", "Zoé"});
    }
    ~BenchFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

void showBareWindow() {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setFixedSize(900, 500);
    window->show();
    QApplication::processEvents();
    delete window;
}

bool openAndClose(motavia::ui::Session& session) {
    motavia::ui::ExerciseWindow* window = motavia::ui::ExerciseWindow::open(session, QStringLiteral("3"));
    if (!window) return false;
    window->show();
    QApplication::processEvents();
    delete window;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// The first exercise starts the speech engine, once per run, on a thread of
// its own; its start (the speech server's list of voices) would be counted in
// the process's time of the rounds. It is let finish first, within a bound.
void letSpeechStart(motavia::ui::Session& session) {
    motavia::ui::Speech& speech = session.speech();
    const QDeadlineTimer deadline(5000);
    while (speech.available() && speech.state() == motavia::ui::Speech::State::Starting &&
           !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

void BM_ExerciseWindow_Open(benchmark::State& state) {
    BenchFolder folder;
    motavia::ui::Session session;
    motavia::ui::StartWindow start(session);
    letSpeechStart(session);
    motavia::bench::pairedRounds(
        state, "bare_window", showBareWindow, [&] { return openAndClose(session); }, "no exercise window");
}

// The heap left by 50 exercise windows opened and closed (bench/heap.h).
void BM_ExerciseWindow_HeapGrowth(benchmark::State& state) {
    BenchFolder folder;
    motavia::ui::Session session;
    motavia::ui::StartWindow start(session);
    letSpeechStart(session);
    motavia::bench::heapGrowth(state, [&] { return openAndClose(session); });
}

}  // namespace

BENCHMARK(BM_ExerciseWindow_Open)->UseManualTime();
BENCHMARK(BM_ExerciseWindow_HeapGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);
