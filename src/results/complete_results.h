// The complete results of the current pupil for one level, as the
// complete-results window shows them: the level code handed over by the
// level chooser, the level's title, the results line of the series and its
// ten items (starting phrase, the pupil's first answer, the expected answer).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/spelling_variants.h"

namespace motavia::results {

inline constexpr std::size_t kCompleteRows = 10;

struct CompleteRow {
    std::string phrase;
    std::string answer;    // the pupil's first answer
    std::string expected;  // the expected answer
    bool whole = true;     // false: the file ended inside this item

    // The first answer was right: exactly the expected text, case and blanks
    // included, or with words in the other spelling of 1990 when `spelling`
    // accepts it. An item cut short by the end of the file is never right.
    bool right(exercise::Spelling spelling = exercise::Spelling::Exact) const {
        return whole && exercise::sameAnswer(answer, expected, spelling);
    }
    bool operator==(const CompleteRow&) const = default;
};

struct CompleteResults {
    std::string header;             // the results line of the series (level, score, date)
    std::vector<CompleteRow> rows;  // at most ten; fewer when the file is short
    bool operator==(const CompleteResults&) const = default;
};

// The lines of a complete-results file: line 1 the results line, line 2
// empty, then per item the starting phrase, the first answer, the expected
// answer and an empty line. A short file gives the items read so far (the
// last one possibly cut short); lines after the tenth item are ignored.
CompleteResults parseCompleteResults(const std::vector<std::string>& lines);

// The level code handed over in NIVEAU_RES_COMP.txt of `folder` (its first
// line); empty when the file is missing, unreadable or empty.
std::string handedOverCode(const std::filesystem::path& folder);

// The level's title as the complete-results window shows it; nullopt for
// anything that is not one of the 88 codes.
std::optional<std::string> completeResultsTitle(std::string_view code);

// Size in points of the table's cells: the long phrases of group 19 (19A to
// 19E and 39A to 39E) get 12 points, every other level 14.
int completeCellPoints(std::string_view code);

// Everything the window shows, read once when it opens.
struct CompleteResultsPage {
    std::string code;                  // from NIVEAU_RES_COMP.txt; empty when none
    std::optional<std::string> title;  // nullopt when `code` is no level code
    CompleteResults results;           // empty when no file was read
    // The complete-results file looked for; empty when none could be named
    // (no pupil, a pupil name that may not name a file, no level code).
    std::string fileName;
    // How reading that file went: Missing when there is none (the last series
    // of the level reached the threshold, or none was played) or none was named.
    textfile::Status status = textfile::Status::Missing;
    int points = 14;
};

// Reads the hand-over file and the complete results of `pupil` in `folder`
// ("" = the current directory). The pupil name and the code are checked
// before any file name is built with them: a name that may not name a file,
// or a code that is not one of the 88, reads nothing.
CompleteResultsPage loadCompleteResults(const std::filesystem::path& folder, std::string_view pupil);

}  // namespace motavia::results
