// Playback of the three short clips carried in the program's resources: the
// chime of a right answer, the "Bravo !" of the Bravo window and the tone of
// the end window.
//
// The player does not know whether sounds are wanted: the caller checks the
// "Sons" menu entry first. Without an audio device, or without the sound
// plugin beside the program, nothing plays and nothing is reported.
#pragma once

#include <QUrl>

#include <functional>

namespace motavia::ui {

enum class Clip { Answer, Bravo, End };

// Starts the clip, cutting short an earlier play of the same clip. The first
// call loads the sound plugin (Qt Multimedia comes with it); the sound
// effects are made on first use and kept for the rest of the run.
void playClip(Clip clip);

// Whether clips can play at all: the sound plugin was found and loaded
// (looking for it the first time). It says nothing of an audio device.
bool soundOutputAvailable();

// Where the clip lives in the resources ("qrc:/sons/...").
QUrl clipUrl(Clip clip);

// Tests: when set, the observer is told of each clip instead of playing it.
// Pass nullptr to play again.
using ClipObserver = std::function<void(Clip)>;
void setClipObserver(ClipObserver observer);

}  // namespace motavia::ui
