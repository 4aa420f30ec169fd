#include "results/results_reading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

constexpr exercise::Date kDay{5, 9, 2008};

std::string line(std::string_view code, int score) { return resultsline::format(code, score, kDay); }

// A file's bytes as the program stores them: Windows-1252, CR LF after every line.
std::string stored(const Lines& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += *textfile::utf8ToCp1252(l) + "\r\n";
    return bytes;
}

void writeFile(const std::filesystem::path& folder, std::string_view utf8Name, const Lines& lines) {
    putBytes(textfile::inFolder(folder, utf8Name), stored(lines));
}

TEST(ResultsReading, LevelFieldRunsFromTheFourthCharacterToTheNextBlank) {
    const struct {
        std::string line;
        std::optional<std::string> field;
    } cases[] = {
        {line("12A", 85), "12A"},
        {line("1", 100), "1"},
        {line("40E", 0), "40E"},
        {"   5", "5"},           // no blank after it: up to the end of the line
        {"    5  80", ""},       // a blank as fourth character: an empty field
        {"   \xC3\xA9 x", "é"},  // characters, not bytes
        {"\xC3\xA9\xC3\xA9\xC3\xA9"
         "1 x",
         "1"},
        {"   ", std::nullopt},  // too short to hold a field
        {"12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto field = resultsline::levelField(c.line);
        ASSERT_EQ(field.has_value(), c.field.has_value()) << "[" << c.line << "]";
        if (field) {
            EXPECT_EQ(*field, *c.field) << "[" << c.line << "]";
        }
    }
}

TEST(ResultsReading, OnlyLinesWhoseLevelFieldIsTheTypedCodeExactly) {
    const Lines file{line("1", 85),
                     line("10", 100),
                     line("11", 50),
                     line("12A", 90),
                     line("3", 100),
                     line("23", 75),
                     line("1", 0),
                     line("12A", 5),
                     line("32A", 100),
                     "",
                     "   ",
                     "1"};
    const std::string bytes = stored(file);
    const struct {
        std::string code;
        Lines expected;
    } cases[] = {
        {"1", {line("1", 85), line("1", 0)}},  // not 10, 11 or 12A
        {"12A", {line("12A", 90), line("12A", 5)}},
        {"23", {line("23", 75)}},  // the erased-phrase series of level 3
        {"3", {line("3", 100)}},   // not 23 nor 32A
        {"12a", {}},               // case counts
        {"", {}},                  // no level at all: no line, not even the short ones
        {" 1", {}},                // nothing is trimmed
        {"1 ", {}},
        {"12", {}},  // a field is never cut short
        {"NIVEAU", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOfLevel(bytes, c.code), c.expected) << "[" << c.code << "]";
        Lines byDefinition;
        for (const std::string& l : file)
            if (hasLevel(l, c.code)) byDefinition.push_back(l);
        EXPECT_EQ(byDefinition, c.expected) << "[" << c.code << "]";
    }
}

// The fast reading of the stored bytes agrees with splitting the file into
// lines, decoding them and asking each for its field, whatever the line ends.
TEST(ResultsReading, StoredBytesReadAsTheirDecodedLinesWouldBe) {
    const std::string inputs[] = {
        "   1        85         05/09/2008\r\n   1\r\n   1\n   12A x\r\n",
        "   1",                     // a last line without its end
        "   1\r",                   // a carriage return alone is no line end
        "   1\r\r\n   \xE9 0\r\n",  // é in Windows-1252
        "\r\n\n   1 \n  1\r\n",
        "",
    };
    for (const std::string& bytes : inputs) {
        for (const std::string code : {"1", "12A", "\xC3\xA9", ""}) {
            Lines expected;
            for (const std::string& raw : textfile::splitLines(bytes)) {
                const std::string decoded = textfile::cp1252ToUtf8(raw);
                if (hasLevel(decoded, code)) expected.push_back(decoded);
            }
            EXPECT_EQ(linesOfLevel(bytes, code), expected) << "[" << bytes << "] code [" << code << "]";
        }
    }
    EXPECT_EQ(linesOfLevel("   \xE9 0\r\n", "é"), Lines{"   é 0"});
}

TEST(ResultsReading, ClassListingGivesEachPupilHisLinesThenAnEmptyEntry) {
    TempFolder folder;
    writeFile(folder.path(), "ELEVESCM1 B.txt", {"Zoé", "Léo", "Anna"});
    writeFile(folder.path(), "Zoé.txt", {line("1", 85), line("10", 90), line("21", 40), line("1", 100)});
    // Léo has no results file.
    writeFile(folder.path(), "Anna.txt", {line("12A", 70), line("1", 55)});

    const struct {
        std::string code;
        Lines expected;
    } cases[] = {
        {"1", {"Zoé", line("1", 85), line("1", 100), "", "Léo", "", "Anna", line("1", 55), ""}},
        {"12A", {"Zoé", "", "Léo", "", "Anna", line("12A", 70), ""}},
        {"", {"Zoé", "", "Léo", "", "Anna", ""}},  // an empty level lists the names alone
        {"4", {"Zoé", "", "Léo", "", "Anna", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classListing("CM1 B", c.code, folder.path()).lines, c.expected) << c.code;
}

TEST(ResultsReading, NoClassOrNoRegisterGivesAnEmptyListing) {
    TempFolder folder;
    writeFile(folder.path(), "Paul.txt", {line("1", 85)});
    writeFile(folder.path(), "ELEVES.txt", {"Paul"});  // the register an empty class name would reach
    std::filesystem::create_directories(folder / "ELEVES..");
    writeFile(folder / "ELEVES..", "CM1.txt", {"Paul"});            // reached by the class name "../CM1"
    std::filesystem::create_directories(folder / "ELEVESCM2.txt");  // a register that cannot be read

    for (const std::string className : {"", "CM1", "../CM1", "CM2"})
        EXPECT_EQ(classListing(className, "1", folder.path()).lines, Lines{}) << "[" << className << "]";
}

// A register edited by hand may hold names that would reach other files than
// a pupil's results file: each is listed, and no file is opened with it.
TEST(ResultsReading, RefusedNamesInTheRegisterOpenNoFile) {
    TempFolder outer;
    const std::filesystem::path work = outer / "work";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(outer / "abs");
    const std::string absolute = (outer / "abs" / "y").string();
    const std::string hit = line("1", 85);  // a matching line in every file a name could reach

    writeFile(outer.path(), "x.txt", {hit});
    writeFile(outer / "abs", "y.txt", {hit});
    writeFile(work, "CLASSES.txt", {hit});
    writeFile(work, ".txt", {hit});
    writeFile(work, "Paul.txt", {line("1", 30)});
    writeFile(work, "ELEVESCE1.txt", {"../x", absolute, "CLASSES", "ELEVESCE1", "", "Paul"});

    const Lines expected{"../x", "", absolute, "",     "CLASSES",     "", "ELEVESCE1",
                         "",     "", "",       "Paul", line("1", 30), ""};
    EXPECT_EQ(classListing("CE1", "1", work).lines, expected);
}

TEST(ResultsReading, FilesThatCannotBeReadCountAsNoLines) {
    TempFolder folder;
    writeFile(folder.path(), "ELEVESCM1.txt", {"Dossier", "Tube", "Paul"});
    std::filesystem::create_directories(folder / "Dossier.txt");
    ASSERT_EQ(::mkfifo((folder / "Tube.txt").c_str(), 0600), 0);  // reading it would wait for ever
    writeFile(folder.path(), "Paul.txt", {line("1", 30)});

    EXPECT_EQ(classListing("CM1", "1", folder.path()).lines,
              (Lines{"Dossier", "", "Tube", "", "Paul", line("1", 30), ""}));
    for (const char* pupil : {"Dossier", "Tube"}) {
        const PupilText read = pupilResultsText(pupil, folder.path());
        EXPECT_EQ(read.text, "") << pupil;
        EXPECT_EQ(read.status, textfile::Status::NotPlainFile) << pupil;  // said to the teacher
        EXPECT_EQ(read.file, std::string(pupil) + ".txt");
    }
}

TEST(ResultsReading, PupilTextIsTheWholeFileDecoded) {
    TempFolder folder;
    putBytes(folder / "Zo\xC3\xA9.txt", "   1        85         05/09/2008\r\n   \xE9\r\nno end");
    putBytes(folder / "Vide.txt", "");
    putBytes(folder / "x.txt", "   1        85         05/09/2008\r\n");
    std::filesystem::create_directories(folder / "work");

    EXPECT_EQ(pupilResultsText("Zoé", folder.path()).text,
              "   1        85         05/09/2008\r\n   é\r\nno end");
    EXPECT_EQ(pupilResultsText("Vide", folder.path()).text, "");
    EXPECT_EQ(pupilResultsText("Absent", folder.path()).status, textfile::Status::Missing);
    EXPECT_EQ(pupilResultsText("", folder / "work").text, "");
    const PupilText refused = pupilResultsText("../x", folder / "work");  // refused: never read
    EXPECT_EQ(refused.text, "");
    EXPECT_EQ(refused.file, "");
}

TEST(ResultsReading, HeadingsStandOverTheirColumnsWhateverTheCode) {
    const HeadingCentres centres = headingCentres();
    for (const std::string code : {"1", "10", "12A"}) {
        for (const int score : {100, 85}) {
            const std::string l = line(code, score);
            const std::string digits = std::to_string(score);
            const auto scoreAt = static_cast<double>(l.find(digits, 3 + code.size()));
            const auto dateAt = static_cast<double>(l.find("05/09/2008"));
            // Within a character of the column.
            EXPECT_GE(centres.level, 3 - 1.0) << code;
            EXPECT_LE(centres.level, 3.0 + static_cast<double>(code.size()) + 1) << code;
            EXPECT_GE(centres.score, scoreAt - 1) << code << " " << score;
            EXPECT_LE(centres.score, scoreAt + static_cast<double>(digits.size()) + 1)
                << code << " " << score;
            EXPECT_GE(centres.date, dateAt - 1) << code << " " << score;
            EXPECT_LE(centres.date, dateAt + 10 + 1) << code << " " << score;
        }
    }
}

}  // namespace
}  // namespace motavia::results
