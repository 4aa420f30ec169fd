// What the speech plugin offers the program. Reading aloud goes through Qt
// TextToSpeech and speech-dispatcher; neither is needed to start the program
// and most runs never read anything aloud, so the engine lives in a plugin of
// its own (the motavia_speech module, beside the program) that speech.cpp
// loads the first time reading aloud is wanted. Only this interface is shared
// between the two.
//
// The plugin runs the engine on a thread of its own: every call here returns
// at once, and an engine that hangs (a speech server that does not answer,
// speech that never ends) never holds up the windows.
#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>

namespace motavia::ui {

class SpeechEngine {
public:
    enum class State {
        Starting,  // the engine is being started
        Ready,
        Speaking,
        Error,  // the engine reported an error (or none could be started)
    };
    struct Status {
        State state = State::Starting;
        bool frenchVoice = false;  // the engine speaks French (set once it has started)
        QString voice;             // the voice chosen, for the diagnostic
    };
    using Report = std::function<void(const Status&)>;

    virtual ~SpeechEngine() = default;

    // Starts the engine at `rate` (Qt's scale, -1 ... 1) with a French voice
    // when there is one. `report` is called on the caller's thread with each
    // new status, the first time once the engine has started. Called once.
    virtual void start(double rate, Report report) = 0;
    // Says `text`, first stopping whatever is being said.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
};

}  // namespace motavia::ui

#define MOTAVIA_SPEECH_ENGINE_IID "motavia.SpeechEngine/1"
Q_DECLARE_INTERFACE(motavia::ui::SpeechEngine, MOTAVIA_SPEECH_ENGINE_IID)
