/*
 * Checks the way from stored results files to what is shown of a class: single lines are parsed
 * into series, series are gathered into a pupil's chart lines or a class table, and the table is
 * exported as CSV. Order is a thread through it, as a level's rank fixes the order of table
 * columns and chart lines while the export keeps that of each file. Smaller tests cover score
 * colours, dates, file names and whether a path lies in a folder. The class tests share a fixture
 * that writes a register and pupils' files anew for each test.
 */
#include "results/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/text_file.h"
#include "exercise/results_record.h"
#include "temp_folder.h"

namespace motavia::results {
namespace {

using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using Lines = std::vector<std::string>;

// Uses the program's own formatter, so lines built here have the layout it writes. The default
// date is 5 September 2008, in the order day, month, year.
std::string line(std::string_view code, int score, exercise::Date date = {5, 9, 2008}) {
    return resultsline::format(code, score, date);
}

// Bytes as the program stores them: Windows-1252, CR LF after every line.
std::string stored(const Lines& lines) {
    // The last line gets its CR LF as well, so tests that want an unfinished one append it to
    // these bytes.
    std::string bytes;
    // The conversion gives an optional that is dereferenced unchecked: the test texts must stay
    // within what Windows-1252 can hold. An "é", two bytes in UTF-8, becomes one.
    for (const std::string& l : lines) bytes += *textfile::utf8ToCp1252(l) + "\r\n";
    return bytes;
}

void writeFile(const std::filesystem::path& folder, std::string_view utf8Name, const Lines& lines) {
    // The name stays UTF-8 and goes through inFolder; only the content is converted.
    putBytes(textfile::inFolder(folder, utf8Name), stored(lines));
}

bool sameDate(const exercise::Date& a, const exercise::Date& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

TEST(Progress, LevelRankFollowsTheCatalogueWithEachErasedCodeAfterItsVisibleOne) {
    // Ranks count from 0 and do not follow the numbers: 23 comes right after 3 and pushes 4 to
    // rank 4. In the same way 32A stands between 12A and 12B.
    EXPECT_EQ(levelRank("1"), 0);
    EXPECT_EQ(levelRank("2"), 1);
    EXPECT_EQ(levelRank("3"), 2);
    EXPECT_EQ(levelRank("23"), 3);
    EXPECT_EQ(levelRank("4"), 4);
    EXPECT_LT(*levelRank("12A"), *levelRank("32A"));
    EXPECT_LT(*levelRank("32A"), *levelRank("12B"));
    EXPECT_EQ(levelRank("40E"), 87);
    // Near misses have no rank: a leading zero, a small letter, a blank inside, a number that
    // exists only with a letter.
    for (const std::string_view none : {"", "0", "03", "21", "22", "12a", "12", "12 A", "41", "20F", "1000"})
        EXPECT_EQ(levelRank(none), std::nullopt) << none;
    // Going from rank to code and back must give the same rank for all 88, which also proves that
    // no two ranks share a code. 87, the rank of 40E, is the last.
    for (int rank = 0; rank < 88; ++rank) EXPECT_EQ(levelRank(codeOfRank(rank)), rank);
}

TEST(Progress, ResultsLinesReadAsSeriesAndAnythingElseDoesNot) {
    // The three blanks before the code are required, but between fields any number of blanks or
    // tabs will do. Day and month may have one digit, while the year needs four. A date must
    // exist: 29 February passes in 2024 and fails in 2023.
    const struct {
        std::string line;
        std::optional<SeriesResult> series;
    } cases[] = {
        {line("12A", 85, {5, 9, 2008}), SeriesResult::of("12A", 85, {5, 9, 2008})},
        {line("1", 100, {29, 2, 2024}), SeriesResult::of("1", 100, {29, 2, 2024})},
        {line("40E", 0, {31, 12, 1999}), SeriesResult::of("40E", 0, {31, 12, 1999})},
        {line("3", 5, {1, 1, 2000}), SeriesResult::of("3", 5, {1, 1, 2000})},
        {"   23 70 1/2/2010  ", SeriesResult::of("23", 70, {1, 2, 2010})},  // blanks counted loosely
        {"   3\t\t80\t05/09/2008", SeriesResult::of("3", 80, {5, 9, 2008})},
        {"  3        80         05/09/2008", std::nullopt},     // two blanks before the code
        {"   12a        80         05/09/2008", std::nullopt},  // not a code
        {"   99        80         05/09/2008", std::nullopt},
        {"   3        101         05/09/2008", std::nullopt},  // no score above 100
        {"   3        -5         05/09/2008", std::nullopt},
        {"   3        8O         05/09/2008", std::nullopt},
        {"   3        1000         05/09/2008", std::nullopt},
        {"   3        80         31/02/2008", std::nullopt},  // no such day
        {"   3        80         29/02/2023", std::nullopt},
        {"   3        80         05/13/2008", std::nullopt},
        {"   3        80         05/09/08", std::nullopt},
        {"   3        80         05/09/2008 bis", std::nullopt},
        {"   3        80", std::nullopt},
        {"   3", std::nullopt},
        {"fin modifiée à la main", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto series = parseSeriesLine(c.line);
        // Compares presence first. When both are empty the row is done, and skipping it keeps the
        // dereferences below valid.
        ASSERT_EQ(series.has_value(), c.series.has_value()) << "[" << c.line << "]";
        if (!series) continue;
        EXPECT_EQ(series->code(), c.series->code()) << c.line;
        EXPECT_EQ(series->score, c.series->score) << c.line;
        EXPECT_TRUE(sameDate(series->date(), c.series->date())) << c.line;
    }
}

TEST(Progress, UnreadableLinesAreSkippedAndCountedButBlankLinesAreNot) {
    // After the five lines with CR LF come an empty line and a line for level 5 that end in LF
    // alone, then a last line cut off inside its year. Both kinds of line end must be read.
    const std::string bytes = stored({line("3", 80), "", "   ", "n'importe quoi", line("4", 90)}) + "\n" +
                              line("5", 70) + "\n" + "   5        70         05/09/20";  // no line end
    const PupilResults results = parseResults(bytes);
    EXPECT_EQ(results.status, textfile::Status::Ok);
    ASSERT_EQ(results.series.size(), 3u);
    EXPECT_EQ(results.series[0].code(), "3");
    EXPECT_EQ(results.series[1].code(), "4");
    EXPECT_EQ(results.series[2].code(), "5");
    // "n'importe quoi" and the cut-off last line. The empty lines and the one made of blanks are
    // not counted.
    EXPECT_EQ(results.unreadable, 2u);
    EXPECT_TRUE(parseResults("").series.empty());
}

TEST(Progress, ChartLinesOnePerLevelInTableOrderWithEachDaysSeriesSpreadInOrder) {
    PupilResults results;
    // The file order is mixed on purpose: the first series is of 2 March and the next of 1 March,
    // and levels alternate within a day.
    results.series = {
        SeriesResult::of("23", 40, {2, 3, 2009}),  SeriesResult::of("3", 60, {1, 3, 2009}),
        SeriesResult::of("3", 70, {2, 3, 2009}),   SeriesResult::of("23", 55, {2, 3, 2009}),
        SeriesResult::of("12A", 90, {9, 3, 2009}), SeriesResult::of("3", 95, {9, 3, 2009}),
    };
    const std::vector<LevelSeries> lines = progressSeries(results);
    ASSERT_EQ(lines.size(), 3u);
    // By rank, 3 is 2 and 23 is 3, with 12A further on, although 23 was played first and 12 is the
    // smaller number.
    EXPECT_EQ(lines[0].code, "3");
    EXPECT_EQ(lines[1].code, "23");
    EXPECT_EQ(lines[2].code, "12A");
    ASSERT_EQ(lines[0].points.size(), 3u);
    EXPECT_EQ(lines[0].points[0].score, 60);
    EXPECT_EQ(lines[0].points[2].score, 95);
    ASSERT_EQ(lines[1].points.size(), 2u);
    // 2/3/2009 holds three series: 23, then 3, then 23.
    EXPECT_DOUBLE_EQ(lines[1].points[0].dayFraction, 0.5 / 3);
    EXPECT_DOUBLE_EQ(lines[0].points[1].dayFraction, 1.5 / 3);
    EXPECT_DOUBLE_EQ(lines[1].points[1].dayFraction, 2.5 / 3);
    EXPECT_DOUBLE_EQ(lines[0].points[0].dayFraction, 0.5);  // alone on its day
    // 9 March holds two series, 12A and then 3, placed at 0.25 and 0.75.
    EXPECT_DOUBLE_EQ(lines[2].points[0].dayFraction, 0.25);
    EXPECT_DOUBLE_EQ(lines[0].points[2].dayFraction, 0.75);
    EXPECT_TRUE(progressSeries(PupilResults{}).empty());
}

// The fixture class: Anne has no results file, Bruno a line that does not
// read, "Chloé; M." two series of level 3 and one of 23, and the register
// holds an empty line and a name that may not name a file.
struct ProgressClass : ::testing::Test {
    // Created and filled anew for each test, so files that a test adds do not reach the others.
    TempFolder folder;

    void SetUp() override {
        // The register gives the order of the rows. The class name is part of the file name, blank
        // included.
        writeFile(folder.path(), "ELEVESCM1 B.txt", {"Anne", "Bruno", "", "Chloé; M.", "NUL"});
        writeFile(folder.path(), "Bruno.txt",
                  {line("23", 45, {3, 10, 2023}), "   23        4x5         04/10/2023",
                   line("1", 100, {5, 10, 2023})});
        writeFile(
            folder.path(), "Chloé; M..txt",
            {line("3", 60, {2, 10, 2023}), line("23", 90, {3, 10, 2023}), line("3", 85, {9, 10, 2023})});
        writeFile(folder.path(), "NUL.txt", {line("4", 50)});  // never read: a device name
    }
};

TEST_F(ProgressClass, TableHoldsTheLastScoreOfEachPupilAtEachLevelPlayed) {
    const ClassTable table = readClassTable("CM1 B", folder.path());
    EXPECT_EQ(table.registerStatus, textfile::Status::Ok);
    // One column for each level that somebody played, in rank order; cell i of a row belongs to
    // code i. Level 4 is absent because its one line is in the file for NUL, which really is on
    // disk and would add a column if it were read.
    EXPECT_EQ(table.codes, (Lines{"1", "3", "23"}));
    ASSERT_EQ(table.rows.size(), 4u);  // the empty line is left out
    EXPECT_EQ(table.rows[0].pupil, "Anne");
    EXPECT_EQ(table.rows[1].pupil, "Bruno");
    EXPECT_EQ(table.rows[2].pupil, "Chloé; M.");
    EXPECT_EQ(table.rows[3].pupil, "NUL");

    // Anne: a row with no results.
    EXPECT_EQ(table.rows[0].results.status, textfile::Status::Missing);
    for (const auto& cell : table.rows[0].cells) EXPECT_FALSE(cell.has_value());

    // Bruno: the malformed line is skipped and counted.
    const ClassTableRow& bruno = table.rows[1];
    EXPECT_EQ(bruno.results.unreadable, 1u);
    // Fatal because the cells are dereferenced next. Columns 0 and 2 are levels 1 and 23.
    ASSERT_TRUE(bruno.cells[0] && bruno.cells[2]);
    EXPECT_EQ(bruno.cells[0]->score, 100);
    EXPECT_EQ(bruno.cells[2]->score, 45);
    EXPECT_FALSE(bruno.cells[1].has_value());

    // Chloé: the later of her two series of level 3.
    const ClassTableRow& chloe = table.rows[2];
    ASSERT_TRUE(chloe.cells[1]);
    EXPECT_EQ(chloe.cells[1]->score, 85);
    EXPECT_TRUE(sameDate(chloe.cells[1]->date, {9, 10, 2023}));
    // The cell keeps the score and date of the last series but counts them all: 60, then 85, gives
    // a score of 85 played twice.
    EXPECT_EQ(chloe.cells[1]->played, 2u);
    EXPECT_EQ(chloe.cells[2]->played, 1u);

    // NUL: kept as a row, with why its file was not read, and nothing read.
    const ClassTableRow& refused = table.rows[3];
    EXPECT_TRUE(refused.results.refusal.has_value());
    EXPECT_TRUE(refused.results.series.empty());
    for (const auto& cell : refused.cells) EXPECT_FALSE(cell.has_value());

    // The sum over the pupils, here Bruno's one line. The refused file adds nothing.
    EXPECT_EQ(table.unreadable(), 1u);
}

TEST_F(ProgressClass, NoClassOrAClassNameThatMayNotNameAFileReadsNothing) {
    // These two registers exist, so an empty table for "" and "a?b" shows the name being refused
    // before any file is opened. CM2 has no register at all, and the three cases end in the same
    // status.
    writeFile(folder.path(), "ELEVES.txt", {"Bruno"});
    writeFile(folder.path(), "ELEVESa?b.txt", {"Bruno"});
    for (const std::string_view name : {"", "a?b", "CM2"}) {
        const ClassTable table = readClassTable(name, folder.path());
        EXPECT_TRUE(table.rows.empty()) << name;
        EXPECT_TRUE(table.codes.empty()) << name;
        EXPECT_EQ(table.registerStatus, textfile::Status::Missing) << name;
    }
}

TEST_F(ProgressClass, ExportHasOneRowPerSeriesWithQuotedNamesAndIsoDates) {
    const std::string csv = csvExport(readClassTable("CM1 B", folder.path()));
    // Rows follow each pupil's file, not the rank of the level: Bruno's 23 comes before his 1.
    // Anne and NUL have no series and so no row, and Bruno's malformed line is left out. The three
    // bytes at the start mark the text as UTF-8 for spreadsheets.
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "Classe;Élève;Niveau;Score;Date\r\n"
              "CM1 B;Bruno;23;45;2023-10-03\r\n"
              "CM1 B;Bruno;1;100;2023-10-05\r\n"
              "CM1 B;\"Chloé; M.\";3;60;2023-10-02\r\n"
              "CM1 B;\"Chloé; M.\";23;90;2023-10-03\r\n"
              "CM1 B;\"Chloé; M.\";3;85;2023-10-09\r\n");
}

// A class name is a field like the others: a class named like a formula (the
// program accepts "=1+1") is written as text in every row.
TEST_F(ProgressClass, ExportWritesAClassNamedLikeAFormulaAsText) {
    // Reuses Bruno's file from the fixture under a second class, so the rows differ from the
    // export above in the class field alone.
    writeFile(folder.path(), "ELEVES=1+1.txt", {"Bruno"});
    const std::string csv = csvExport(readClassTable("=1+1", folder.path()));
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "Classe;Élève;Niveau;Score;Date\r\n"
              "\"'=1+1\";Bruno;23;45;2023-10-03\r\n"
              "\"'=1+1\";Bruno;1;100;2023-10-05\r\n");
}

TEST(Progress, CsvFieldsAreQuotedOnlyWhenASpreadsheetWouldMisreadThem) {
    // A separator, a quote, a line break or a blank at either end calls for quotes, with inner
    // quotes doubled. A first character that could start a formula also gets an apostrophe: =a;"b"
    // becomes '=a;""b"" inside quotes. An equals sign further on, as in Léa=Zoé, changes nothing.
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"Zoé", "Zoé"},
        {"CM1 B", "CM1 B"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"Zoé \"la petite\"", "\"Zoé \"\"la petite\"\"\""},
        {"\"", "\"\"\"\""},
        {"deux\r\nlignes", "\"deux\r\nlignes\""},
        {" Léa", "\" Léa\""},
        {"Léa ", "\"Léa \""},
        // Never a formula in the spreadsheet.
        {"=SOMME(A1:A9)", "\"'=SOMME(A1:A9)\""},
        {"+33 Léo", "\"'+33 Léo\""},
        {"-Léo", "\"'-Léo\""},
        {"@Léa", "\"'@Léa\""},
        {"\tLéa", "\"'\tLéa\""},  // a tab or a carriage return moves to the next cell first
        {"\rLéa", "\"'\rLéa\""},
        {"=a;\"b\"", "\"'=a;\"\"b\"\"\""},
        {"Léa=Zoé", "Léa=Zoé"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(Progress, ScoreColoursRunFromRedBelowTheThresholdToGreenAtAndAboveIt) {
    // The ends of the two ranges: red at score 0, light green at the threshold itself, full green
    // at 100.
    const Rgb red{239, 83, 80};
    const Rgb lightGreen{174, 213, 129};
    const Rgb green{67, 160, 71};
    EXPECT_EQ(scoreColour(0, 90), red);
    EXPECT_EQ(scoreColour(90, 90), lightGreen);
    EXPECT_EQ(scoreColour(100, 90), green);
    // One point under the threshold is as far as the lower range goes. It must stop at orange, not
    // blend into the green that starts one point later.
    const Rgb justBelow = scoreColour(89, 90);
    EXPECT_EQ(justBelow, (Rgb{255, 167, 38}));  // orange: still below
    // Below the threshold red dominates; at or above it green does.
    for (const int threshold : {1, 50, 90, 100})
        for (int score = 0; score <= 100; ++score) {
            // Thresholds 1 and 100 are the edge cases: with 1 the lower range is the single score
            // 0, and with 100 the upper one is the single score 100, so a scale that divides by a
            // range's length must cope with zero.
            const Rgb c = scoreColour(score, threshold);
            if (score < threshold)
                EXPECT_GT(c.red, c.green) << score << "/" << threshold;
            else
                EXPECT_GT(c.green, c.red) << score << "/" << threshold;
        }
    // No threshold (no SEUIL.txt): every score is at or above it.
    EXPECT_EQ(scoreColour(0, 0), lightGreen);
}

TEST(Progress, WithinAFolderMeansTheFolderOrBelowItWhateverTheSpelling) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "travail/sous");
    std::filesystem::create_directories(folder / "travail2");
    // A second way into the same folder: comparing the path's text alone would place files reached
    // through it outside.
    std::filesystem::create_symlink(folder / "travail", folder / "lien");
    const std::filesystem::path work = folder / "travail";
    // Paths need not exist, as an export's target is checked before it is written. The ".." row
    // starts with the folder's name yet leads out of it, and "travail2" shares its first letters
    // without being inside.
    const struct {
        std::filesystem::path path;
        bool within;
    } cases[] = {
        {work, true},
        {folder / "travail/", true},
        {folder / "travail/a.csv", true},
        {folder / "travail/sous/a.csv", true},
        {folder / "travail/nouveau/a.csv", true},  // not there yet
        {folder / "lien/a.csv", true},             // through a link
        {folder / "travail2/a.csv", false},        // a name that merely starts the same
        {folder / "travail/../a.csv", false},
        {folder / "a.csv", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWithin(c.path, work), c.within) << c.path;
    // The folder itself may also be given with a slash at the end.
    EXPECT_TRUE(isWithin(work / "a.csv", folder / "travail/"));
}

TEST(Progress, ExportNameAndIsoDates) {
    EXPECT_EQ(exportFileName("CM1"), "Résultats CM1.csv");
    // Day and month are padded to two digits, which makes the dates sort correctly as plain text.
    EXPECT_EQ(isoDate({5, 9, 2008}), "2008-09-05");
    EXPECT_EQ(isoDate({31, 12, 1999}), "1999-12-31");
}

}  // namespace
}  // namespace motavia::results
