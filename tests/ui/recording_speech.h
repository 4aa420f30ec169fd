// A speech for the widget tests: it records what it is asked to say and to
// stop, and its voice and state are set by the test. The tests' main()
// installs one for the whole run, so that no test ever starts the real
// engine (and a speech server) by opening an exercise.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/speech.h"

namespace motavia::testing {

class RecordingSpeech : public ui::Speech {
public:
    bool available() const override { return engine; }
    bool hasFrenchVoice() const override { return engine && french && current != State::Starting; }
    State state() const override { return current; }
    void say(const QString& text) override {
        said.append(text);
        // What a real engine does: it starts speaking. A stuck engine stays so.
        current = State::Speaking;
        Q_EMIT changed();
    }
    void stop() override {
        ++stops;
        if (!stuck) current = State::Ready;
        Q_EMIT changed();
    }

    // Sets what the engine is and tells the session.
    void become(bool hasEngine, bool hasFrench, State state) {
        engine = hasEngine;
        french = hasFrench;
        current = state;
        Q_EMIT changed();
    }
    void reset() {
        said.clear();
        stops = 0;
        stuck = false;
        become(true, true, State::Ready);
    }

    QStringList said;
    int stops = 0;
    bool stuck = false;  // stop() leaves it speaking, as an engine that never answers

private:
    bool engine = true;
    bool french = true;
    State current = State::Ready;
};

// The one installed by main() for the whole run.
RecordingSpeech& recordingSpeech();

}  // namespace motavia::testing
