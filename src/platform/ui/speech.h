// Reading aloud: the instruction and the starting phrase of an exercise, for
// a pupil who reads poorly. The windows speak through this small interface;
// the program's own speech loads the speech module on first use (see
// speech_engine.h), and tests put a recording speech in its place.
//
// Nothing here ever waits for the engine: say() and stop() return at once,
// and a new say() cuts short the one before.
#pragma once

#include <QObject>
#include <QString>

#include "platform/ui/speech_engine.h"

namespace motavia::ui {

// A rate a little slower than the engine's own, for children.
inline constexpr double kChildSpeechRate = -0.3;

// What a window tells a teacher when reading aloud cannot work here.
QString speechMissingHelp();

class Speech : public QObject {
    Q_OBJECT
public:
    using State = SpeechEngine::State;
    using QObject::QObject;

    // An engine was found (it may still be starting).
    virtual bool available() const = 0;
    // The engine has started and has a French voice.
    virtual bool hasFrenchVoice() const = 0;
    virtual State state() const = 0;
    // The voice chosen ("fr-fr fr_FR"), for the diagnostic; empty before.
    virtual QString voiceName() const { return {}; }
    // Says `text`, cutting short whatever is being said; returns at once.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    // The state, the voice or the availability changed.
    void changed();
};

// The program's speech: the module's engine, started on the first call; or
// the speech that tests installed.
Speech& programSpeech();

// Tests: the speech programSpeech() returns from now on (nullptr: the
// program's own again). The caller keeps it alive while it is installed.
void setSpeechForTests(Speech* speech);

// The module's engine found and started, for the diagnostic: the module is
// loaded (looking for it the first time).
bool speechModuleAvailable();

}  // namespace motavia::ui
