/*
 * Passes requests from the windows on as signals and keeps the menus informed about the French
 * voice. Fetching the speech object also subscribes to it, so later changes of its state flow
 * through the menus to the windows. The subscription follows the program's current speech object.
 */
#include "session/ui/session.h"

#include "platform/ui/look.h"

using namespace Qt::StringLiterals;

namespace motavia::ui {

const QString Session::kStartWindow = u"frmDébut"_s;

Session::Session(std::filesystem::path folder, QObject* parent)
    : QObject(parent), m_state(std::move(folder)) {}

QString Session::currentClass() const { return qs(m_state.currentClass()); }
QString Session::currentPupil() const { return qs(m_state.currentPupil()); }

void Session::requestLessonPage(const QString& page) { Q_EMIT lessonPageRequested(page); }

void Session::requestWordListEditor(const QString& visibleCode) {
    Q_EMIT wordListEditorRequested(visibleCode);
}

void Session::requestCompleteResultsPrint(const QString& code) { Q_EMIT completeResultsPrintRequested(code); }

Speech& Session::speech() {
    Speech& current = programSpeech();
    // True on the first call, or when the program's object has changed since. takeSpeechVoice() is
    // called directly after connecting because a state reached earlier sends no further signal.
    if (m_speech != &current) {
        if (m_speech) disconnect(m_speech, nullptr, this, nullptr);
        m_speech = &current;
        connect(m_speech, &Speech::changed, this, &Session::takeSpeechVoice);
        takeSpeechVoice();
    }
    return current;
}

// No engine, or one that started without a French voice (or failed to
// start), means no reading aloud; an engine still starting says nothing yet.
void Session::takeSpeechVoice() {
    if (!m_speech) return;
    session::SpeechVoice voice = session::SpeechVoice::Missing;
    if (m_speech->hasFrenchVoice())
        voice = session::SpeechVoice::French;
    else if (m_speech->available() && m_speech->state() == Speech::State::Starting)
        voice = session::SpeechVoice::Unknown;
    // Unknown leaves the last finding in the menus, and an unchanged one emits no changed().
    if (voice == session::SpeechVoice::Unknown || voice == menus().speechVoice()) return;
    changeMenus([voice](session::MenuState& m) { m.speechVoiceFound(voice); });
}

}  // namespace motavia::ui
