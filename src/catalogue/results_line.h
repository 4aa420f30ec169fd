// The results line: one finished series in a pupil's results file.
//
//   "   " + level code + 8 blanks + (a blank when the score is below 100) +
//   score + 9 blanks + dd/mm/yyyy
//
// e.g. "   12A         85         07/03/2026". This is the one writer and the
// one reader of the line: the exercise writes it, the results readers, the
// charts and the class table read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace motavia::resultsline {

struct Date {
    int day;
    int month;
    int year;
    bool operator==(const Date&) const = default;
};

// The level code starts after the three blanks of the lead.
inline constexpr std::size_t kLevelFieldStart = 3;

// A number of 0 to 99 in two digits ("07").
std::string twoDigits(int value);

// The line of a series (no line end).
std::string format(std::string_view code, int score, const Date& date);

// What a line holds, read strictly: the lead, a code without blanks, a score
// of 0 to 100, a date of the calendar (day and month of one or two digits, a
// year of four), blanks or tabs between them and nothing else after. Only
// ASCII is read, so the line may be UTF-8 or Windows-1252; `code` points into
// `line`. nullopt when the line does not read so.
struct Fields {
    std::string_view code;
    int score;
    Date date;
};
std::optional<Fields> parse(std::string_view line);

// The level field of a UTF-8 line as the results readers see it: the text
// from the fourth character to the next blank, whatever its shape; nullopt
// when the line is shorter than that.
std::optional<std::string_view> levelField(std::string_view line);

}  // namespace motavia::resultsline
