// Reads a French phrase aloud through the program's own speech (the
// motavia_speech module and the speech server the test script started), and
// reports what the engine did: its voice, then Speaking, then Ready again.
// Every wait has a deadline; exit status 0 when all went as it should.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTextStream>

#include <functional>

#include "platform/ui/speech.h"

using namespace Qt::StringLiterals;
using motavia::ui::Speech;

namespace {

// Runs the events until `done` holds or the deadline passes.
bool waitFor(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Speech& speech = motavia::ui::programSpeech();
    if (!speech.available()) {
        out << "the speech module was not found or did not load\n";
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    if (!waitFor([&] { return speech.state() != Speech::State::Starting; }, 10'000)) {
        out << "the engine did not start within 10 s\n";
        return 1;
    }
    out << "engine started after " << clock.elapsed() << " ms; voice: " << speech.voiceName() << '\n';
    if (!speech.hasFrenchVoice()) {
        out << "the engine has no French voice\n";
        return 1;
    }
    bool spoke = false;
    QObject::connect(&speech, &Speech::changed, &app,
                     [&] { spoke = spoke || speech.state() == Speech::State::Speaking; });
    clock.restart();
    speech.say(u"Le petit chat boit son lait."_s);
    if (!waitFor([&] { return spoke; }, 5'000)) {
        out << "the engine never began to speak\n";
        return 1;
    }
    out << "speaking after " << clock.elapsed() << " ms\n";
    if (!waitFor([&] { return speech.state() == Speech::State::Ready; }, 10'000)) {
        out << "the engine was still speaking (or failed) 10 s later\n";
        return 1;
    }
    out << "ready again after " << clock.elapsed() << " ms\n";
    return 0;
}
