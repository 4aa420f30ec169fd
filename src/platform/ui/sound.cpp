#include "platform/ui/sound.h"

#include <QCoreApplication>

#include "platform/ui/install_layout.h"
#include "platform/ui/sound_output.h"

using namespace Qt::StringLiterals;

// The clips are compiled into the static ui library; a static library's
// resources are only linked in when something asks for them by name. This
// must stand outside any namespace.
static void registerSoundResources() { Q_INIT_RESOURCE(sounds); }

namespace motavia::ui {

namespace {

ClipObserver& observer() {
    static ClipObserver current;
    return current;
}

void ensureResources() {
    static const bool registered = [] {
        registerSoundResources();
        return true;
    }();
    (void)registered;
}

// The sound module, looked for once (see install_layout.h). nullptr when it
// is not there or does not load; then nothing ever plays.
SoundOutput* loadOutput() { return loadedModule<SoundOutput>(u"motavia_sound"_s); }

}  // namespace

QUrl clipUrl(Clip clip) {
    ensureResources();
    switch (clip) {
        case Clip::Answer: return QUrl(u"qrc:/sons/reponse.wav"_s);
        case Clip::Bravo: return QUrl(u"qrc:/sons/bravo.wav"_s);
        case Clip::End: return QUrl(u"qrc:/sons/fin.wav"_s);
    }
    return {};
}

void playClip(Clip clip) {
    if (observer()) {
        observer()(clip);
        return;
    }
    if (!QCoreApplication::instance()) return;
    if (SoundOutput* output = loadOutput()) output->play(clipUrl(clip));
}

bool soundOutputAvailable() { return QCoreApplication::instance() && loadOutput(); }

void setClipObserver(ClipObserver replacement) { observer() = std::move(replacement); }

}  // namespace motavia::ui
