// What the sound plugin offers the program. The clips are played through Qt
// Multimedia, whose libraries take a noticeable part of the program's start;
// most of a run needs no sound, so the playback lives in a plugin of its own
// (the motavia_sound module, beside the program) that sound.cpp loads the
// first time a clip is played. Only this interface is shared between the two.
#pragma once

#include <QUrl>
#include <QtPlugin>

namespace motavia::ui {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Starts the sound at `source`, cutting short an earlier play of the same
    // source. Without an audio device nothing plays.
    virtual void play(const QUrl& source) = 0;
};

}  // namespace motavia::ui

#define MOTAVIA_SOUND_OUTPUT_IID "motavia.SoundOutput/1"
Q_DECLARE_INTERFACE(motavia::ui::SoundOutput, MOTAVIA_SOUND_OUTPUT_IID)
