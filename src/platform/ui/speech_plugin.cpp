// The speech plugin: reads aloud with Qt TextToSpeech (speech-dispatcher on
// Debian). It is built as a module of its own, not into the ui library (see
// speech_engine.h).
//
// The engine lives on a thread of its own: connecting to the speech server,
// and each request to it, are calls that wait for the server's answer; here
// they never hold up the windows. Requests are queued to that thread and the
// engine's states come back queued to the program's thread.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <optional>

#include "platform/ui/speech_engine.h"

namespace motavia::ui {

namespace {

SpeechEngine::State stateOf(QTextToSpeech::State state) {
    switch (state) {
        case QTextToSpeech::Ready: return SpeechEngine::State::Ready;
        case QTextToSpeech::Speaking: return SpeechEngine::State::Speaking;
        case QTextToSpeech::Paused: return SpeechEngine::State::Ready;
        case QTextToSpeech::Error: return SpeechEngine::State::Error;
    }
    return SpeechEngine::State::Error;
}

// France's French first, then any other French.
std::optional<QLocale> frenchLocale(const QList<QLocale>& locales) {
    for (const QLocale& l : locales)
        if (l.language() == QLocale::French && l.territory() == QLocale::France) return l;
    for (const QLocale& l : locales)
        if (l.language() == QLocale::French) return l;
    return std::nullopt;
}

}  // namespace

// Lives on the engine's thread; made and deleted there.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    explicit SpeechWorker(double rate) : m_rate(rate) {}

    void begin() {
        m_speech = new QTextToSpeech(this);
        connect(m_speech, &QTextToSpeech::stateChanged, this, &SpeechWorker::report);
        if (const auto french = frenchLocale(m_speech->availableLocales())) {
            m_speech->setLocale(*french);
            const QList<QVoice> voices = m_speech->availableVoices();
            m_french = !voices.isEmpty();
            if (m_french) m_speech->setVoice(voices.first());
        }
        m_speech->setRate(m_rate);
        report();
    }
    void say(const QString& text) {
        if (!m_speech || !m_french) return;
        if (m_speech->state() == QTextToSpeech::Speaking) m_speech->stop();
        m_speech->say(text);
    }
    void stop() {
        if (m_speech) m_speech->stop();
    }

Q_SIGNALS:
    void status(int state, bool french, const QString& voice);

private:
    void report() {
        Q_EMIT status(static_cast<int>(stateOf(m_speech->state())), m_french,
                      m_french ? m_speech->voice().name() + u' ' + m_speech->locale().name() : QString());
    }

    double m_rate;
    QTextToSpeech* m_speech = nullptr;
    bool m_french = false;
};

class TextToSpeechPlugin : public QObject, public SpeechEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MOTAVIA_SPEECH_ENGINE_IID)
    Q_INTERFACES(motavia::ui::SpeechEngine)

public:
    void start(double rate, Report report) override {
        if (m_thread) return;
        m_report = std::move(report);
        m_thread = new QThread;  // never deleted: it may still be stuck in the engine at exit
        m_thread->setObjectName(QStringLiteral("motavia-speech"));
        m_worker = new SpeechWorker(rate);
        m_worker->moveToThread(m_thread);
        connect(m_thread, &QThread::started, m_worker, &SpeechWorker::begin);
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_worker, &SpeechWorker::status, this, &TextToSpeechPlugin::received, Qt::QueuedConnection);
        running() = m_thread;
        qAddPostRoutine(&TextToSpeechPlugin::finish);
        m_thread->start();
    }
    void say(const QString& text) override {
        if (m_worker) QMetaObject::invokeMethod(m_worker, [w = m_worker, text] { w->say(text); });
    }
    void stop() override {
        if (m_worker) QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); });
    }

private:
    void received(int state, bool french, const QString& voice) {
        if (m_report) m_report({static_cast<State>(state), french, voice});
    }

    static QThread*& running() {
        static QThread* thread = nullptr;
        return thread;
    }
    // When the application ends: the engine's thread is asked to end (its
    // worker and the engine are deleted there) and given a little time; an
    // engine that does not answer is left behind rather than waited for.
    static void finish() {
        if (QThread* thread = running()) {
            thread->quit();
            thread->wait(QDeadlineTimer(2000));
            running() = nullptr;
        }
    }

    QThread* m_thread = nullptr;
    QPointer<SpeechWorker> m_worker;
    Report m_report;
};

}  // namespace motavia::ui

#include "speech_plugin.moc"
