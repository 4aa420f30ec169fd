// What the exercise window shows at each moment of a series, derived from
// the series alone: which controls are visible, which may be pressed or typed
// into, and the colour of the answer's frame. The window applies this after
// every step; no handler sets a control's state of its own.
#pragma once

#include <optional>

#include "exercise/series.h"

namespace motavia::exercise {

// What the window's settings add to the series.
struct ControlSettings {
    bool dotsFirst = false;   // the dots button is offered (the menu's option, or the erased mode)
    bool erasedMode = false;  // the starting phrase goes when the dots are pressed
    bool phraseBackAfterTwoMisses = false;  // the level shows the phrase again with the answer
};

// The moment of the series the window shows.
struct SeriesMoment {
    Phase phase = Phase::WaitingForPupil;
    std::optional<Outcome> lastOutcome;  // of the current item
    bool missedOnce = false;             // the current item had a wrong answer
    bool helpUsed = false;
    static SeriesMoment of(const Series& series) {
        return {series.phase(), series.lastOutcome(),
                series.lastOutcome() == Outcome::Wrong || series.tries() >= 2, series.helpUsed()};
    }
};

enum class FrameColour { Green, Blue, Black };

struct ControlStates {
    bool dotsVisible = false;
    bool dotsEnabled = false;
    bool phraseVisible = false;
    bool boxVisible = false;
    bool boxReadOnly = true;
    bool boxShowsExpected = false;  // the expected answer, in red
    bool validateEnabled = false;
    bool nextEnabled = false;
    bool helpVisible = false;  // on levels that have "Aide"
    bool errorVisible = false;
    bool showAnswerVisible = false;
    bool answerFrameVisible = false;
    FrameColour answerFrame = FrameColour::Blue;
    bool roundFrameVisible = false;  // the frame of the item in progress, and the instruction
    bool closeVisible = false;
    bool otherPupilVisible = false;
    bool restartVisible = false;
    bool operator==(const ControlStates&) const = default;
};

ControlStates controlStates(const SeriesMoment& moment, const ControlSettings& settings);

}  // namespace motavia::exercise
