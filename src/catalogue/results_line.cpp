/*
 * Writes the line that records one series and reads it back. format puts fixed gaps between code,
 * score and date; parse moves a single position through the line and gives up at the first thing
 * that does not fit, accepting any run of blanks or tabs as a gap. levelField only cuts out the
 * code and checks nothing after it.
 */
#include "catalogue/results_line.h"

#include <array>

#include "platform/text_codec.h"

namespace motavia::resultsline {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be 1 to 12; parse tests that before it calls.
    return month == 2 && leapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Reads 1 to `most` digits at `pos`; -1 when there is none.
int readNumber(std::string_view text, std::size_t& pos, std::size_t most) {
    // `most` is at most 4 here, so the value cannot overflow. Further digits stay at `pos` for the
    // caller to notice.
    int value = 0;
    std::size_t count = 0;
    while (pos < text.size() && count < most && isDigit(text[pos])) {
        value = value * 10 + (text[pos++] - '0');
        ++count;
    }
    return count == 0 ? -1 : value;
}

}  // namespace

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string format(std::string_view code, int score, const Date& date) {
    std::string line = "   ";
    line += code;
    line += "        ";
    // Makes 85 and 100 end in the same column. A score below 10 gets no second blank, so its date
    // starts one column earlier.
    if (score < 100) line += ' ';
    line += std::to_string(score);
    line += "         ";
    line += twoDigits(date.day) + "/" + twoDigits(date.month) + "/" + std::to_string(date.year);
    return line;
}

std::optional<Fields> parse(std::string_view line) {
    // Three blanks, then the level field up to the next blank.
    if (line.size() <= kLevelFieldStart || line[0] != ' ' || line[1] != ' ' || line[2] != ' ')
        return std::nullopt;
    std::size_t pos = kLevelFieldStart;
    while (pos < line.size() && !isBlank(line[pos])) ++pos;
    Fields fields{line.substr(kLevelFieldStart, pos - kLevelFieldStart), 0, {}};

    // Blanks, the score, blanks.
    const std::size_t afterCode = pos;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == afterCode) return std::nullopt;
    fields.score = readNumber(line, pos, 3);
    // "1000" is read as 100 with a digit left over, which the last test refuses.
    if (fields.score < 0 || fields.score > 100 || (pos < line.size() && isDigit(line[pos])))
        return std::nullopt;
    const std::size_t afterScore = pos;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == afterScore) return std::nullopt;

    // The date, day and month of one or two digits, the year of four.
    Date& date = fields.date;
    date.day = readNumber(line, pos, 2);
    if (date.day < 0 || pos >= line.size() || line[pos++] != '/') return std::nullopt;
    date.month = readNumber(line, pos, 2);
    if (date.month < 0 || pos >= line.size() || line[pos++] != '/') return std::nullopt;
    const std::size_t yearStart = pos;
    date.year = readNumber(line, pos, 4);
    // Counts digits, not value: "0026" passes here and fails the year test below, while the last
    // digit of "20261" fails the end-of-line test.
    if (pos - yearStart != 4) return std::nullopt;
    // 29/02/2028 passes, 29/02/2026 does not.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.month, date.year) ||
        date.year < 1000)
        return std::nullopt;

    // Nothing but blanks after it.
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos != line.size()) return std::nullopt;
    return fields;
}

std::optional<std::string_view> levelField(std::string_view line) {
    std::size_t pos = 0;
    for (std::size_t skipped = 0; skipped < kLevelFieldStart; ++skipped) {
        if (pos >= line.size()) return std::nullopt;
        // Counts characters where parse counts bytes, and they need not be blanks.
        codec::nextCodePoint(line, pos);  // a malformed byte counts as one character
    }
    if (pos >= line.size()) return std::nullopt;
    // Only a space ends the field, so a tab stays in it; a space right at `pos` gives an empty
    // field, not nullopt.
    const std::size_t blank = line.find(' ', pos);
    return line.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
}

}  // namespace motavia::resultsline
