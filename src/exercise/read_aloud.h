// What the exercise window may read aloud at each moment of a series: the
// instruction, and the starting phrase of the current item. Never the
// expected answer, nor the answer box (whose template hides the words to
// write); and in the erased-phrase mode the phrase only until the pupil
// starts writing, since hearing it afterwards would undo the mode.
#pragma once

#include <optional>
#include <string>

#include "exercise/controls.h"
#include "exercise/series.h"

namespace motavia::exercise {

struct Hearable {
    bool instruction = false;
    bool phrase = false;
    bool operator==(const Hearable&) const = default;
};

Hearable hearable(const SeriesMoment& moment, const ControlSettings& settings);

// The text read for the phrase button at this moment, or nothing.
std::optional<std::string> phraseToRead(const Series& series, const ControlSettings& settings);

}  // namespace motavia::exercise
