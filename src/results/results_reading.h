// Reading the recorded results for the two results readers: the whole results
// file of one pupil, and, for a class and one level, each pupil of the class
// with that pupil's results lines of the level. Nothing here writes a file.
//
// A results line is three blanks, the level code, eight blanks, a blank when
// the score is below 100, the score, nine blanks and the date (see
// exercise/results_record.h); its level field is the text from its fourth
// character up to the first blank at or after it (or the end of the line).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <string_view>
#include <vector>
#include "catalogue/text_file.h"

namespace motavia::results {

// True when the level field of `line` is exactly `code`: case counts, nothing
// is trimmed, and an empty code is no level, so it matches no line.
bool hasLevel(std::string_view line, std::string_view code);

// The lines of a results file's bytes (Windows-1252, as stored) whose level
// field is exactly `code` (UTF-8), in file order, as UTF-8. Lines are split as
// textfile::splitLines splits them.
std::vector<std::string> linesOfLevel(std::string_view fileBytes, std::string_view code);

// The listing of a class for one level: for each name of the class's pupil
// register, in file order, the name, the pupil's results lines of that level,
// then one empty entry. A name that may not name a file (names::refusal for a
// pupil), or an empty line of the register, is followed directly by its empty
// entry and no file is opened with it; so is a pupil with no results file or
// one that cannot be read. No class, a class name that may not name a file, or
// no readable register gives an empty listing. `folder` is the working folder
// ("" = the current directory).
struct ClassListing {
    std::vector<std::string> lines;
    // How the class's register was read (Missing also for no class, or one
    // whose name may not name a file), and its file name when it has one.
    textfile::Status registerStatus = textfile::Status::Missing;
    std::string registerFile;
};
ClassListing classListing(std::string_view className, std::string_view code,
                          const std::filesystem::path& folder = {});

// The whole results file of a pupil as UTF-8, line ends included as stored;
// empty when there is no pupil, when the name may not name a file, or when the
// file is missing or cannot be read (`status` tells which, `file` names it).
struct PupilText {
    std::string text;
    textfile::Status status = textfile::Status::Missing;
    std::string file;
};
PupilText pupilResultsText(std::string_view pupil, const std::filesystem::path& folder = {});

// Where the headings of the readers go: the centre of each column of a results
// line, in characters from the start of the line, taken midway between the
// shortest level code ("1") and the longest ("12A"), so that a heading stands
// over its column whatever the code.
struct HeadingCentres {
    double level = 0;
    double score = 0;
    double date = 0;
};
HeadingCentres headingCentres();

}  // namespace motavia::results
