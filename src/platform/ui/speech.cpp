#include "platform/ui/speech.h"

#include <QCoreApplication>

#include "platform/ui/install_layout.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

namespace {

SpeechEngine* loadEngine() { return loadedModule<SpeechEngine>(u"motavia_speech"_s); }

// The module's engine behind the interface. Without the module (or the
// application object) it is simply not available.
class ModuleSpeech final : public Speech {
public:
    ModuleSpeech() : m_engine(QCoreApplication::instance() ? loadEngine() : nullptr) {
        if (!m_engine) return;
        m_engine->start(kChildSpeechRate, [this](const SpeechEngine::Status& status) {
            m_status = status;
            Q_EMIT changed();
        });
    }

    bool available() const override { return m_engine != nullptr; }
    bool hasFrenchVoice() const override { return m_engine && m_status.frenchVoice; }
    State state() const override { return m_engine ? m_status.state : State::Error; }
    QString voiceName() const override { return m_status.voice; }
    void say(const QString& text) override {
        if (m_engine) m_engine->say(text);
    }
    void stop() override {
        if (m_engine) m_engine->stop();
    }

private:
    SpeechEngine* m_engine = nullptr;
    SpeechEngine::Status m_status;
};

Speech*& testSpeech() {
    static Speech* speech = nullptr;
    return speech;
}

}  // namespace

QString speechMissingHelp() {
    return u"La lecture à voix haute demande une voix française sur cet ordinateur\u202F: installez "
           u"speech-dispatcher et espeak-ng (paquets speech-dispatcher, speech-dispatcher-espeak-ng et "
           u"qt6-speech-speechd-plugin), puis redémarrez Motavia."_s;
}

Speech& programSpeech() {
    if (Speech* replaced = testSpeech()) return *replaced;
    // Made on first use and kept for the whole run: the engine's thread and
    // its connection to the speech server last as long as the program.
    static ModuleSpeech* const speech = new ModuleSpeech;
    return *speech;
}

void setSpeechForTests(Speech* speech) { testSpeech() = speech; }

bool speechModuleAvailable() { return QCoreApplication::instance() && loadEngine(); }

}  // namespace motavia::ui
