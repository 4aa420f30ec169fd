/*
 * Reads results files into compact series and derives from them the progress chart, the class
 * table and the CSV export. Level codes are turned into ranks, positions in a table built once
 * from the catalogue, and these ranks order the chart's lines and the table's columns. A pupil's
 * file goes through readPupilResults, parseResults and parseSeriesLine; readClassTable repeats
 * this for the pupils of a register and hands the results to buildClassTable, which keeps the last
 * score per rank. The table's rows also keep the full series, which csvExport writes out. A series
 * whose rank has no code is left out of all three views.
 */
#include "results/progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/results_line.h"

namespace motavia::results {

namespace {

// Level codes are a number from 1 to 40 with no leading zero, maybe followed
// by one capital letter; the key of such a text indexes a small table.
constexpr int kMaxNumber = 40;
// Slot 0 stands for a code without a letter, slots 1 to 26 for A to Z.
constexpr int kLetterSlots = 27;  // none, A ... Z
// 41 times 27 gives 1107 keys. The row for number 0 stays unused so that the number can index
// directly.
constexpr int kKeys = (kMaxNumber + 1) * kLetterSlots;

// The key of a text shaped like a level code; -1 for any other text.
int codeKey(std::string_view code) {
    // Three characters are enough for two digits and a letter. Asking for 1 to 9 first turns away
    // leading zeros such as "03".
    if (code.empty() || code.size() > 3 || code[0] < '1' || code[0] > '9') return -1;
    int number = code[0] - '0';
    std::size_t i = 1;
    if (i < code.size() && code[i] >= '0' && code[i] <= '9') number = number * 10 + (code[i++] - '0');
    if (number > kMaxNumber) return -1;
    int letter = 0;
    if (i < code.size()) {
        if (code[i] < 'A' || code[i] > 'Z') return -1;
        letter = code[i++] - 'A' + 1;
    }
    // Anything left over makes the text no code: "1AB" stops after the A with one character
    // unread.
    if (i != code.size()) return -1;
    // "12" gives 12 * 27 = 324 and "12A" gives 325; the highest key, for "40Z", is 1106, the last
    // index of the table.
    return number * kLetterSlots + letter;
}

// The two directions of one mapping, filled together: rankOfKey[codeKey(codes[r])] is r.
struct RankTable {
    std::array<int, kKeys> rankOfKey{};
    // These are views, not copies, so the catalogue's text must live as long as the table.
    std::vector<std::string_view> codes;  // by rank
};

const RankTable& rankTable() {
    // A static local is built on the first call and then shared; the language makes that first
    // build happen once even with several threads.
    static const RankTable table = [] {
        RankTable t;
        // The array starts as zeros, and 0 is a real rank, so unused keys need -1 to be told
        // apart.
        t.rankOfKey.fill(-1);
        auto add = [&t](std::string_view code) {
            // The rank is the size of the list before the code is appended. The catalogue's codes
            // must have the shape codeKey accepts, since -1 is no index into the array.
            t.rankOfKey[static_cast<std::size_t>(codeKey(code))] = static_cast<int>(t.codes.size());
            t.codes.push_back(code);
        };
        for (const catalogue::Level& level : catalogue::levels()) {
            add(level.visible);
            // A level without an erased code takes one rank instead of two, which leaves no gap in
            // the numbering.
            if (!level.erased.empty()) add(level.erased);
        }
        return t;
    }();
    return table;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Days from 1 January 1970 (the civil calendar's days, as a number that
// orders dates).
long long dayNumber(const exercise::Date& d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its very end.
    const long long y = d.month <= 2 ? d.year - 1 : d.year;
    // Division in C++ rounds towards zero; taking 399 off a negative year makes it round down to
    // the right 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long m = d.month;
    // The fraction gives the days before the month, counted from March: 0 for March, 31 for April,
    // 61 for May.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1 January 1970. That date
    // gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

int mix(int from, int to, double t) {
    // Clamping t keeps the result between the two ends, even for a score outside its range. Halves
    // are rounded away from zero.
    return static_cast<int>(std::lround(from + (to - from) * std::clamp(t, 0.0, 1.0)));
}

}  // namespace

std::optional<int> levelRank(std::string_view code) {
    const int key = codeKey(code);
    if (key < 0) return std::nullopt;
    // A text of the right shape may still be no level: its key then holds the -1 put there when
    // the table was built.
    const int rank = rankTable().rankOfKey[static_cast<std::size_t>(key)];
    if (rank < 0) return std::nullopt;
    return rank;
}

std::string_view codeOfRank(int rank) {
    const auto& codes = rankTable().codes;
    // A rank outside the table gives an empty view, which csvExport uses to recognise a series of
    // no level.
    return rank >= 0 && static_cast<std::size_t>(rank) < codes.size() ? codes[static_cast<std::size_t>(rank)]
                                                                      : std::string_view();
}

std::string_view SeriesResult::code() const { return codeOfRank(rank); }

SeriesResult SeriesResult::of(std::string_view code, int score, const exercise::Date& date) {
    // 0xFF marks a series of no level. This works while the catalogue has at most 255 codes, as
    // ranks are stored in eight bits and 255 must stay free.
    return SeriesResult{static_cast<std::uint8_t>(levelRank(code).value_or(0xFF)),
                        static_cast<std::uint8_t>(std::clamp(score, 0, 100)),
                        static_cast<std::uint8_t>(date.day), static_cast<std::uint8_t>(date.month),
                        static_cast<std::uint16_t>(date.year)};
}

std::optional<SeriesResult> parseSeriesLine(std::string_view line) {
    const auto fields = resultsline::parse(line);
    if (!fields) return std::nullopt;
    // A well-formed line whose code is not in the catalogue is refused as well, and parseResults
    // counts it as unreadable.
    const auto rank = levelRank(fields->code);
    if (!rank) return std::nullopt;
    return SeriesResult{static_cast<std::uint8_t>(*rank), static_cast<std::uint8_t>(fields->score),
                        static_cast<std::uint8_t>(fields->date.day),
                        static_cast<std::uint8_t>(fields->date.month),
                        static_cast<std::uint16_t>(fields->date.year)};
}

PupilResults parseResults(std::string_view fileBytes) {
    PupilResults results;
    // PupilResults starts out as Missing, so success has to be set here.
    results.status = textfile::Status::Ok;
    // About 36 bytes a line: reserve once rather than grow a long file step by step.
    results.series.reserve(fileBytes.size() / 36 + 1);
    textfile::forEachLine(fileBytes, [&results](std::string_view line) {
        // all_of is true for an empty range, so a line with no characters is passed over too.
        if (std::all_of(line.begin(), line.end(), isBlank)) return;
        if (const auto series = parseSeriesLine(line))
            results.series.push_back(*series);
        else
            ++results.unreadable;
    });
    return results;
}

PupilResults readPupilResults(std::string_view pupil, const std::filesystem::path& folder) {
    PupilResults results;
    std::string why;
    const auto checked = names::PupilName::of(pupil, &why);
    if (!checked) {
        // An empty name means that no pupil was given, so it is reported as Missing without a
        // reason.
        if (!pupil.empty()) results.refusal = std::move(why);
        return results;
    }
    const auto file = textfile::inFolder(folder, catalogue::resultsFileName(*checked));
    const textfile::Read read = textfile::read(file);
    if (read.status != textfile::Status::Ok) {
        // The reader's own status is passed on, which lets callers tell a missing file from other
        // failures.
        results.status = read.status;
        return results;
    }
    return parseResults(read.bytes);
}

// ---------------------------------------------------------------------------

std::vector<LevelSeries> progressSeries(const PupilResults& results) {
    // How many series each day holds, then each series' place in its day.
    std::map<long long, int> perDay;
    // The full count of each day is needed before a single point can be placed, hence two passes
    // over the series.
    for (const SeriesResult& s : results.series) ++perDay[dayNumber(s.date())];
    std::map<long long, int> seenOfDay;
    std::map<int, LevelSeries> byRank;
    for (const SeriesResult& s : results.series) {
        const long long day = dayNumber(s.date());
        // The place is counted over all levels together, so points of different levels on one day
        // do not share a position. With four series that day, they stand at 0.125, 0.375, 0.625
        // and 0.875.
        const int k = seenOfDay[day]++;
        const double fraction = (k + 0.5) / perDay[day];
        if (s.rank >= rankTable().codes.size()) continue;  // only a series made by hand can have no level
        // The map creates the line on the first series of its level and keeps the lines sorted by
        // rank, which gives the order of the result.
        LevelSeries& line = byRank[s.rank];
        line.code = s.code();
        line.points.push_back(ChartPoint{s.date(), s.score, fraction});
    }
    std::vector<LevelSeries> lines;
    lines.reserve(byRank.size());
    for (auto& [rank, line] : byRank) lines.push_back(std::move(line));
    return lines;
}

// ---------------------------------------------------------------------------

std::size_t ClassTable::unreadable() const {
    std::size_t total = 0;
    for (const ClassTableRow& row : rows) total += row.results.unreadable;
    return total;
}

ClassTable buildClassTable(std::string_view className,
                           std::vector<std::pair<std::string, PupilResults>> pupils) {
    const std::size_t ranks = rankTable().codes.size();
    ClassTable table;
    table.className = std::string(className);
    table.registerStatus = textfile::Status::Ok;

    // Each pupil's last series per rank, in the order played.
    std::vector<std::vector<std::optional<LastScore>>> lastByRank;
    lastByRank.reserve(pupils.size());
    // Marks the ranks played by at least one pupil; these become the columns.
    std::vector<bool> played(ranks, false);
    for (const auto& [pupil, results] : pupils) {
        std::vector<std::optional<LastScore>> last(ranks);
        for (const SeriesResult& s : results.series) {
            const std::size_t rank = s.rank;
            if (rank >= ranks) continue;  // only a series made by hand can have no level
            std::optional<LastScore>& cell = last[rank];
            const std::size_t before = cell ? cell->played : 0;
            // A later series overwrites the cell, so the last one in the file wins whatever its
            // date, while the count carries on. Scores 60, 80 and 70 leave 70 with played at 3.
            cell = LastScore{s.score, s.date(), before + 1};
            played[rank] = true;
        }
        // Pushed even for a pupil without series, because the rows below find their scores by the
        // pupil's position.
        lastByRank.push_back(std::move(last));
    }

    std::vector<std::size_t> columns;
    for (std::size_t rank = 0; rank < ranks; ++rank) {
        if (!played[rank]) continue;
        columns.push_back(rank);
        table.codes.emplace_back(codeOfRank(static_cast<int>(rank)));
    }
    table.rows.reserve(pupils.size());
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        // The name and results are moved out of pupils here; the cells come from lastByRank, which
        // holds its own copies of scores and dates.
        ClassTableRow row{std::move(pupils[i].first), std::move(pupils[i].second), {}};
        row.cells.reserve(columns.size());
        // Cells follow the same column list as table.codes, so cell n of a row belongs to code n.
        // An empty cell means the pupil has not played that level.
        for (const std::size_t rank : columns) row.cells.push_back(lastByRank[i][rank]);
        table.rows.push_back(std::move(row));
    }
    return table;
}

ClassTable readClassTable(std::string_view className, const std::filesystem::path& folder) {
    const auto checked = names::ClassName::of(className);
    if (!checked) {
        // A default table already has the status Missing and no rows.
        ClassTable none;
        none.className = std::string(className);
        return none;
    }
    const textfile::Lines names = registers::read(registers::pupilRegisterFile(*checked), folder);
    std::vector<std::pair<std::string, PupilResults>> pupils;
    pupils.reserve(names.lines.size());
    for (const std::string& pupil : names.lines) {
        if (pupil.empty()) continue;  // an empty line of the register names nobody
        // A pupil whose file cannot be read is added all the same, with an empty series list and
        // the status saying why.
        pupils.emplace_back(pupil, readPupilResults(pupil, folder));
    }
    ClassTable table = buildClassTable(className, std::move(pupils));
    // Must come after buildClassTable, which sets the status to Ok because it knows nothing of the
    // register.
    table.registerStatus = names.status;
    return table;
}

// ---------------------------------------------------------------------------

Rgb scoreColour(int score, int threshold) {
    constexpr Rgb kRed{239, 83, 80};
    constexpr Rgb kOrange{255, 167, 38};
    constexpr Rgb kLightGreen{174, 213, 129};
    constexpr Rgb kGreen{67, 160, 71};
    auto between = [](const Rgb& a, const Rgb& b, double t) {
        return Rgb{mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t)};
    };
    // With a threshold of 80, a score of 0 is red and 79 gives 79 / 79, full orange. With a
    // threshold of 1 only 0 lies below it in the normal range, and the test avoids dividing by
    // zero.
    if (score < threshold)
        return between(kRed, kOrange, threshold > 1 ? static_cast<double>(score) / (threshold - 1) : 0.0);
    // With a threshold of 80, a score of 90 gives 0.5 and the colour 121, 187, 100. A threshold of
    // 100 goes straight to full green, as the divisor would be zero.
    return between(kLightGreen, kGreen,
                   threshold < 100 ? static_cast<double>(score - threshold) / (100 - threshold) : 1.0);
}

// ---------------------------------------------------------------------------

std::string isoDate(const exercise::Date& date) {
    return std::to_string(date.year) + "-" + resultsline::twoDigits(date.month) + "-" +
           resultsline::twoDigits(date.day);
}

std::string csvField(std::string_view text) {
    // A name typed as "=…" (or "+", "-", "@") would be run as a formula by
    // the spreadsheet: it is written as text, behind an apostrophe.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    // A formula is quoted even when nothing else calls for it: =1+1 becomes "'=1+1".
    const bool quoted = formula || text.find_first_of(";\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
    if (!quoted) return std::string(text);
    std::string field = formula ? "\"'" : "\"";
    for (const char c : text) {
        // A quote inside a quoted field is written twice, so a"b becomes "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string csvExport(const ClassTable& table) {
    // The byte order mark lets a spreadsheet recognise the text as UTF-8 and show the accents
    // properly.
    std::string out = "\xEF\xBB\xBF";
    // A hex escape runs on over any hex digits after it; here the letters l and v end it. Check
    // this when changing the text.
    out += "Classe;\xC3\x89l\xC3\xA8ve;Niveau;Score;Date\r\n";
    const std::string className = csvField(table.className);
    for (const ClassTableRow& row : table.rows) {
        const std::string pupil = csvField(row.pupil);
        // Goes through the full series of the row, not its cells, so earlier attempts at a level
        // are exported too.
        for (const SeriesResult& s : row.results.series) {
            if (s.code().empty()) continue;  // only a series made by hand can have no level
            out += className;
            out += ';';
            out += pupil;
            out += ';';
            out += s.code();
            out += ';';
            out += std::to_string(s.score);
            out += ';';
            out += isoDate(s.date());
            out += "\r\n";
        }
    }
    return out;
}

std::string exportFileName(std::string_view className) {
    return "R\xC3\xA9sultats " + std::string(className) + ".csv";
}

bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path base = folder.empty() ? std::filesystem::current_path(error) : folder;
    if (error) return false;
    const auto canonicalFolder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(base, error), error);
    if (error) return false;
    const auto canonicalPath =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error) return false;
    // Compared element by element, so that "/a/bc" is not taken as inside "/a/b".
    auto p = canonicalPath.begin();
    for (const std::filesystem::path& element : canonicalFolder) {
        if (element.empty()) break;  // the empty last element of a folder written with a final slash
        // A path that runs out of elements before the folder does lies above it, not inside. For
        // the folder /a/b, /a/b/c.csv passes and /a does not.
        if (p == canonicalPath.end() || *p != element) return false;
        ++p;
    }
    // All the folder's elements matched, which includes the case where the path is the folder
    // itself.
    return true;
}

}  // namespace motavia::results
