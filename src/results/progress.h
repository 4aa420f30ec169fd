// The teacher's views of progress, made from the results files the exercise
// windows write (one results line per series, see exercise/results_record.h):
// a pupil's scores over time, level by level, for the progress chart; the
// last score of every pupil of a class at every level played, for the class
// table; and every series of the class as CSV rows for a spreadsheet.
//
// Nothing here writes into the working folder. A results line that does not
// read as three blanks, a level code, blanks, a score from 0 to 100, blanks
// and a dd/mm/yyyy date (trailing blanks allowed) is skipped and counted as
// unreadable; lines holding only blanks are no series and are not counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/results_record.h"

namespace motavia::results {

// One series as its results line records it, packed small: a class holds
// tens of thousands of them.
struct SeriesResult {
    std::uint8_t rank = 0;   // of its level code (levelRank)
    std::uint8_t score = 0;  // 0 ... 100
    std::uint8_t day = 1;
    std::uint8_t month = 1;
    std::uint16_t year = 2000;

    // Its level code, a visible or an erased one.
    std::string_view code() const;
    exercise::Date date() const { return {day, month, year}; }

    // The series of `code` with that score (clamped to 0 ... 100) and date.
    // Anything but a level code gives a series of no level (an empty code),
    // which the chart and the table leave out.
    static SeriesResult of(std::string_view code, int score, const exercise::Date& date);
};

// The place of a level code among the table's columns and the chart's lines:
// the levels in the catalogue's order, each visible code followed by its
// erased code (1, 2, 3, 23, 4, 24 ... 20E, 40E); nullopt for anything that is
// not a level code (exactly as written: "12a" and "03" are none).
std::optional<int> levelRank(std::string_view code);

// The code of a rank given by levelRank.
std::string_view codeOfRank(int rank);

// One results line (UTF-8 or Windows-1252: only ASCII is read); nullopt when
// it does not read as a series.
std::optional<SeriesResult> parseSeriesLine(std::string_view line);

// A pupil's results file, read.
struct PupilResults {
    std::vector<SeriesResult> series;  // in file order, which is the order played
    std::size_t unreadable = 0;        // lines skipped because they do not read as a series
    // How reading went: Missing when the pupil has no results file or when no
    // file could be named with the pupil's name (see `refusal`).
    textfile::Status status = textfile::Status::Missing;
    // Why the name may not name a file (names::refusal); nullopt when it may.
    std::optional<std::string> refusal;
};

// The series of a results file's bytes (as stored); status Ok.
PupilResults parseResults(std::string_view fileBytes);

// Reads the results file of `pupil` in `folder` ("" = the current directory).
// The name is checked first: an empty name, or one names::refusal refuses,
// reads nothing (status Missing; `refusal` says why for a refused name).
PupilResults readPupilResults(std::string_view pupil, const std::filesystem::path& folder = {});

// --- The progress chart

struct ChartPoint {
    exercise::Date date;
    int score = 0;
    // Where in its day the point stands, from 0 to 1: the series of one day
    // are spread evenly over it in the order played, so that the points of a
    // busy day stay apart and in order ((k + 0.5) / n for the k-th of n).
    double dayFraction = 0.5;
};

struct LevelSeries {
    std::string code;
    std::vector<ChartPoint> points;  // in the order played
};

// One line per level played, in the order of levelRank.
std::vector<LevelSeries> progressSeries(const PupilResults& results);

// --- The class table

struct LastScore {
    int score = 0;
    exercise::Date date{1, 1, 2000};
    std::size_t played = 0;  // series of that level in the file
};

struct ClassTableRow {
    std::string pupil;  // as the register holds it (UTF-8)
    PupilResults results;
    std::vector<std::optional<LastScore>> cells;  // one per column of the table
};

struct ClassTable {
    std::string className;
    std::vector<std::string> codes;   // the columns: the levels played by someone, in levelRank order
    std::vector<ClassTableRow> rows;  // the register's pupils in its order; its empty lines are left out
    // How reading the register went (Missing: no register, no class, or a
    // class name that may not name a file).
    textfile::Status registerStatus = textfile::Status::Missing;

    // Lines skipped over the whole class.
    std::size_t unreadable() const;
};

// The table of pupils already read, in the order given.
ClassTable buildClassTable(std::string_view className,
                           std::vector<std::pair<std::string, PupilResults>> pupils);

// Reads the pupil register of `className` and each pupil's results file in
// `folder` ("" = the current directory). A pupil whose name may not name a
// file keeps its row, with no results and its refusal; no file is opened with
// that name. The class name is checked the same way before the register is read.
ClassTable readClassTable(std::string_view className, const std::filesystem::path& folder = {});

// --- Colours of the table's cells

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Below the threshold, from red (0) to orange (just below it); at or above it,
// from light green (the threshold) to full green (100).
Rgb scoreColour(int score, int threshold);

// --- Export for a spreadsheet

// "yyyy-mm-dd".
std::string isoDate(const exercise::Date& date);

// A CSV field for ";"-separated files: quoted, with its quotes doubled, when
// it holds ";", a quote, a line break, or starts or ends with a blank;
// otherwise as it is. A text that a spreadsheet would take for a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets an
// apostrophe in front, inside the quotes.
std::string csvField(std::string_view text);

// The export file: UTF-8 with a byte order mark, ";" between fields, CR LF
// after every row; a heading row "Classe;Élève;Niveau;Score;Date", then one
// row per series, pupils in the table's row order and series in the order
// played (date as yyyy-mm-dd). Pupils without results have no row.
std::string csvExport(const ClassTable& table);

// The file name proposed for the export: "Résultats <class>.csv".
std::string exportFileName(std::string_view className);

// True when `path` is `folder` or lies somewhere inside it, links and "."
// or ".." resolved as far as they exist ("" = the current directory). The
// export is never proposed there: the working folder holds the program's
// own files only.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace motavia::results
