// The sound plugin: plays the clips with Qt Multimedia's sound effects. It is
// built as a module of its own, not into the ui library (see sound_output.h).
#include <QAudioDevice>
#include <QCoreApplication>
#include <QHash>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>

#include "platform/ui/sound_output.h"

namespace motavia::ui {

class SoundEffectsPlugin : public QObject, public SoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MOTAVIA_SOUND_OUTPUT_IID)
    Q_INTERFACES(motavia::ui::SoundOutput)

public:
    void play(const QUrl& source) override {
        // No device, no sound: a machine without speakers still runs the program.
        if (QMediaDevices::defaultAudioOutput().isNull()) return;
        effectFor(source)->play();
    }

private:
    // One effect per clip, made on first use and kept for the rest of the
    // run. The application owns them, so that they go away with it, before
    // this plugin object does.
    QSoundEffect* effectFor(const QUrl& source) {
        QPointer<QSoundEffect>& effect = m_effects[source];
        if (!effect) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(source);
        }
        return effect;
    }

    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

}  // namespace motavia::ui

#include "sound_plugin.moc"
