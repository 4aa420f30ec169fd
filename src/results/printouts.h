// What the three printouts of results put on paper, as documents of lines:
// a pupil's whole results file, a pupil's complete results of one level, and
// a class's results of one typed level. Each line carries its font (family,
// size, bold, italic, underline); a line may continue on the same printed
// line as the one before it. The printer only lays these lines out, top to
// bottom, on as many pages as they need; everything printed is decided here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::results {

inline constexpr std::string_view kSerifFamily = "Times New Roman";
inline constexpr std::string_view kMonospaceFamily = "Courier New";

struct PrintStyle {
    std::string family{kSerifFamily};
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintStyle&) const = default;
};

struct PrintLine {
    std::string text;  // UTF-8; empty for an empty line
    PrintStyle style;
    // Printed on the same line as the line before, right after its text.
    bool continues = false;
    bool operator==(const PrintLine&) const = default;
};

struct Printout {
    std::vector<PrintLine> lines;
};

// The column headings of each printout, with their exact runs of blanks.
inline constexpr std::string_view kPupilHeadings =
    "       Niveau                     Score                                            Date";
inline constexpr std::string_view kCompleteHeadings =
    "       Niveau                  Score                                 Date";
inline constexpr std::string_view kClassHeadings =
    "       Niveau                     Score                                            Date"
    "                                               Tables";

// The pupil printout: nullopt (nothing to print) when no pupil is chosen,
// when the name may not name a file, or when the pupil has no results file.
// `folder` is the working folder ("" = the current directory).
std::optional<Printout> pupilPrintout(const std::filesystem::path& folder, std::string_view pupil);

// The complete-results printout of `pupil` for the level code `code`:
// nullopt when no pupil is chosen, the name or the code may not name a file,
// or there is no complete-results file for them.
std::optional<Printout> completeResultsPrintout(const std::filesystem::path& folder, std::string_view pupil,
                                                std::string_view code);

// The class printout for the level typed by the teacher, exactly as typed.
// A text that is no level code gives one line that says so after the product
// line. nullopt when no class is chosen.
std::optional<Printout> classPrintout(const std::filesystem::path& folder, std::string_view className,
                                      std::string_view typedLevel);

// The number a typed level begins with, leading blanks skipped ("12A" gives
// 12, " 4" gives 4); 0 when it does not begin with a digit. The class
// printout asks again while this is below 1.
int typedLevelNumber(std::string_view typed);

}  // namespace motavia::results
