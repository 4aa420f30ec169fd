// What a screen reader says of the exercise window at each moment, in words:
// the item when it is shown, the verdict after "Valider", the score at the
// end of the series. The window gives these texts to its answer box (or, at
// the end, to its "Fermer" button) as their accessible description, where a
// screen reader reads them when the control gets the focus or when the
// description changes under the focus. Nothing here is shown on screen.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "exercise/level_rules.h"
#include "exercise/series.h"

namespace motavia::exercise {

// The item as the screen shows it: the starting phrase (left out once the
// erased mode has hidden it), the class it is in, the class to write, and
// the level's instruction.
std::string spokenItem(const std::string& phrase, bool phraseShown, const CategoryTexts& texts,
                       const std::string& instruction);

// The verdict of a validation. `firstMiss` is what the window shows after a
// first wrong answer (its error message, or the words found wrong); `score`
// is the score after the validation, said after a right answer.
std::string spokenVerdict(Outcome outcome, const std::string& firstMiss, const std::string& expected,
                          int score);

// The words of the sentence levels' wrong-word panel, as one sentence.
std::string spokenWrongWords(const std::array<std::optional<std::string>, kWrongWordSlots>& words);

// The last item's verdict (right, or wrong twice with the expected answer)
// followed by the series' score.
std::string spokenSeriesEnd(Outcome lastOutcome, const std::string& expected, int score);

}  // namespace motavia::exercise
