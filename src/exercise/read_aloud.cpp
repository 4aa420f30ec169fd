#include "exercise/read_aloud.h"

namespace motavia::exercise {

Hearable hearable(const SeriesMoment& m, const ControlSettings& s) {
    Hearable h;
    const bool itemOnScreen = m.phase == Phase::WaitingForDots || m.phase == Phase::Answering ||
                              m.phase == Phase::SecondChance || m.phase == Phase::ItemFinished;
    h.instruction = itemOnScreen;
    // In the erased mode the phrase is for before the dots button only: it
    // comes back on screen after a wrong answer, but the pupil is then
    // writing from memory and must not hear it.
    if (s.erasedMode)
        h.phrase = m.phase == Phase::WaitingForDots;
    else
        h.phrase = itemOnScreen && controlStates(m, s).phraseVisible;
    return h;
}

std::optional<std::string> phraseToRead(const Series& series, const ControlSettings& settings) {
    if (!hearable(SeriesMoment::of(series), settings).phrase) return std::nullopt;
    return series.current().phrase;
}

}  // namespace motavia::exercise
