// What a finished series leaves in the working folder: one results line
// appended to the pupil's results file, and, when the score is below the
// threshold, the whole series item by item in a complete-results file. Then
// which feedback window follows the series, and when it shows and closes.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/name_rules.h"
#include "catalogue/results_line.h"
#include "catalogue/text_file.h"
#include "exercise/series.h"

namespace motavia::exercise {

using resultsline::Date;

// Today's date from the system clock (local time).
Date today();

// The 42 lines: the results line, an empty line, then per item the starting
// phrase, the first answer, the expected answer and an empty line.
std::vector<std::string> completeResultsLines(std::string_view header,
                                              const std::array<CompleteEntry, kSeriesLength>& entries);

struct Recording {
    enum class Outcome {
        Recorded,
        ResultsNotWritten,   // the results line could not be appended; nothing else was touched
        CompleteNotWritten,  // the line is there; the complete results could not be written or removed
    };
    Outcome outcome = Outcome::Recorded;
    bool completeKept = false;                       // a complete-results file was written
    textfile::Status status = textfile::Status::Ok;  // why a file could not be written
};

// What an answer box may hold, since the answer is stored on one line of a
// Windows-1252 file: a line break (CR LF, CR or LF), a tab or any other
// control character becomes one blank; nullopt when a character has no
// Windows-1252 byte.
std::optional<std::string> storableAnswer(std::string_view typed);

// Records a series of `pupil` under `code` (the code of the mode in force),
// in the files named by catalogue/results_files. Only a checked name names
// them.
Recording recordSeries(const names::PupilName& pupil, std::string_view code, int score, int threshold,
                       const std::array<CompleteEntry, kSeriesLength>& entries, const Date& date,
                       const std::filesystem::path& folder = {});

// The window that follows a finished series: "Bravo !" for a score above 89,
// "Fin" otherwise. This mark is fixed; the teacher's threshold plays no part.
enum class Feedback { Bravo, End };

bool earnsBravo(int score);
Feedback feedbackFor(int score);

// The exercise window drives the feedback window with a timer that ticks
// every second from the end of the series; the first tick is tick 1.
inline constexpr int kFeedbackTickMs = 1000;

enum class FeedbackAction {
    Show,   // open the window, or keep it in front when it is open
    Close,  // close the window if it is open
};

// What tick `tick` of a sequence does: the Bravo window shows on ticks 1 to 3,
// the end window on ticks 1 and 2; every later tick closes. A tick of 0 or
// below (no tick yet) also gives Close: nothing is on screen before the first
// tick. So the window of a sequence is on screen after `tick` ticks exactly
// when this gives Show.
FeedbackAction feedbackAction(Feedback feedback, int tick);

}  // namespace motavia::exercise
