/*
 * Checks how the results of a written-answer series are found, parsed and titled for display. A
 * page load takes its level code from the hand-over file NIVEAU_RES_COMP.txt, joins it to the
 * pupil's name to find the results file, and turns that file's lines into rows. One test records a
 * series with the exercise code and reads it back; others feed the parser or the loader prepared
 * input. Tests that touch the disk make their own TempFolder, so they can run in any order.
 */
#include "results/complete_results.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "exercise/results_record.h"
#include "temp_folder.h"

namespace motavia::results {
namespace {

using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using Lines = std::vector<std::string>;

// A series of "20C" as an exercise window records it below the threshold:
// seven right first answers, three wrong (one only by its case).
std::array<exercise::CompleteEntry, exercise::kSeriesLength> series() {
    // Fields are the phrase, the pupil's first answer and the expected one. Indexes 5, 7 and 9 are
    // wrong: a misplaced plural, a capital letter, no answer. The test below lists right and wrong
    // by position, so the order matters.
    return {{
        {"un chou-fleur", "des choux-fleurs", "des choux-fleurs"},
        {"un arc-en-ciel", "des arcs-en-ciel", "des arcs-en-ciel"},
        {"un grand-père", "des grands-pères", "des grands-pères"},
        {"un porte-avion", "des porte-avions", "des porte-avions"},
        {"un sourd-muet", "des sourds-muets", "des sourds-muets"},
        {"un chef-d'œuvre", "des chef-d'œuvres", "des chefs-d'œuvre"},
        {"un timbre-poste", "des timbres-poste", "des timbres-poste"},
        {"un tire-bouchon", "Des tire-bouchons", "des tire-bouchons"},
        {"un coffre-fort", "des coffres-forts", "des coffres-forts"},
        {"un après-midi", "", "des après-midi"},
    }};
}

TEST(CompleteResults, ReadsWhatTheExerciseRecordedAndJudgesTheFirstAnswers) {
    TempFolder folder;
    const exercise::Date date{12, 3, 2007};
    ASSERT_EQ(exercise::recordSeries(*motavia::names::PupilName::of("Léa Durand"), "20C", 70, 90, series(),
                                     date, folder.path())
                  .outcome,
              exercise::Recording::Outcome::Recorded);
    // The loader gets no level code as an argument: this line, less its line ending, decides which
    // results file is opened.
    putBytes(folder / "NIVEAU_RES_COMP.txt", "20C\r\n");

    const CompleteResultsPage page = loadCompleteResults(folder.path(), "Léa Durand");
    EXPECT_EQ(page.code, "20C");
    EXPECT_EQ(page.title, "Ecrire au pluriel un groupe nominal avec nom composé (N à Q)");
    EXPECT_EQ(page.fileName, "Léa Durand NIVEAU 20C.txt");
    EXPECT_EQ(page.status, textfile::Status::Ok);
    EXPECT_EQ(page.results.header, resultsline::format("20C", 70, date));
    ASSERT_EQ(page.results.rows.size(), kCompleteRows);
    std::vector<bool> right;
    for (const CompleteRow& row : page.results.rows) right.push_back(row.right());
    EXPECT_EQ(right, (std::vector<bool>{true, true, true, true, true, false, true, false, true, false}));
    EXPECT_EQ(page.results.rows[5],
              (CompleteRow{"un chef-d'œuvre", "des chef-d'œuvres", "des chefs-d'œuvre"}));
    EXPECT_EQ(page.points, 14);
}

TEST(CompleteResults, ParsingShortAndLongFiles) {
    // After the results line and a blank, four lines make an item: phrase, first answer, expected
    // answer, blank. The last field of an expected row below is true once the expected answer's
    // line was there; the closing blank is not needed for it.
    const Lines whole{"   3         40         01/02/2007", "", "p1", "a1", "a1", "", "p2", "a2", "b2", ""};
    const struct {
        const char* what;
        Lines lines;
        CompleteResults expected;
    } cases[] = {
        {"empty file", {}, {}},
        {"results line only", {"hdr"}, {"hdr", {}}},
        {"no item", {"hdr", ""}, {"hdr", {}}},
        {"cut after a phrase", {"hdr", "", "p1"}, {"hdr", {{"p1", "", "", false}}}},
        {"cut before the expected answer", {"hdr", "", "p1", "p1"}, {"hdr", {{"p1", "p1", "", false}}}},
        {"without its last empty line", {"hdr", "", "p1", "a1", "a1"}, {"hdr", {{"p1", "a1", "a1", true}}}},
        {"two items", whole, {whole[0], {{"p1", "a1", "a1", true}, {"p2", "a2", "b2", true}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCompleteResults(c.lines), c.expected) << c.what;

    // An item cut short is never right, even when both answers read as empty.
    EXPECT_FALSE(parseCompleteResults({"hdr", "", "p1", ""}).rows.at(0).right());
    // With both answer lines present, two empty answers count as equal; the item above lacks the
    // second line, and that alone makes it wrong.
    EXPECT_TRUE(parseCompleteResults({"hdr", "", "p1", "", ""}).rows.at(0).right());

    // Whatever follows the tenth item is not shown.
    Lines longer{"hdr", ""};
    // Twelve items, p0 to p11, go two past the limit, so the last one kept is p9.
    for (int i = 0; i < 12; ++i) longer.insert(longer.end(), {"p" + std::to_string(i), "a", "a", ""});
    const CompleteResults read = parseCompleteResults(longer);
    ASSERT_EQ(read.rows.size(), kCompleteRows);
    EXPECT_EQ(read.rows.back().phrase, "p9");
}

TEST(CompleteResults, NothingToShow) {
    TempFolder folder;
    // The working folder sits one level down so that ../Léa leads to a real file outside it, which
    // a plain join of folder and name would open.
    std::filesystem::create_directory(folder / "work");
    const auto work = folder / "work";
    // A results file outside the working folder, and files named with codes
    // that are not codes of the table.
    putBytes(folder / "Léa NIVEAU 18J.txt", "hdr\r\n\r\np\r\na\r\na\r\n\r\n");
    // These decoys hold one well-formed right item, so opening any of them would give a row and
    // fail the comparison with empty results. The first case expects 18J to be missing beside this
    // 18j, which needs a file system that tells the two apart.
    putBytes(work / "Léa NIVEAU 18j.txt", "hdr\r\n\r\np\r\na\r\na\r\n\r\n");
    for (const char* name : {"Léa NIVEAU .txt", "Léa NIVEAU 18J .txt", "NIVEAU_RES_COMP NIVEAU 18J.txt"})
        putBytes(work / name, "hdr\r\n\r\np\r\na\r\na\r\n\r\n");

    const struct {
        const char* what;
        const char* handOver;  // nullptr: no NIVEAU_RES_COMP.txt
        const char* pupil;
        bool titled;           // the level's title is shown (even without a pupil)
        const char* fileName;  // the file looked for, "" when none may be named
    } cases[] = {
        {"no complete results for the level", "18J\r\n", "Léa", true, "Léa NIVEAU 18J.txt"},
        {"no hand-over file", nullptr, "Léa", false, ""},
        {"empty hand-over file", "", "Léa", false, ""},
        {"not a code", "18j\r\n", "Léa", false, ""},
        {"a blank after the code", "18J \r\n", "Léa", false, ""},
        {"no pupil chosen", "18J\r\n", "", true, ""},
        {"a pupil name that would leave the folder", "18J\r\n", "../Léa", true, ""},
        {"a pupil name reserved for the program's files", "18J\r\n", "NIVEAU_RES_COMP", true, ""},
    };
    for (const auto& c : cases) {
        // Without this the nullptr case would still read 18J from the case before it. Removing an
        // absent file is no error, so the first round passes too.
        std::filesystem::remove(work / "NIVEAU_RES_COMP.txt");
        if (c.handOver) putBytes(work / "NIVEAU_RES_COMP.txt", c.handOver);
        const CompleteResultsPage page = loadCompleteResults(work, c.pupil);
        EXPECT_EQ(page.results, CompleteResults{}) << c.what;
        // Missing covers both a file looked for in vain and one that could not be named; fileName
        // tells them apart.
        EXPECT_EQ(page.status, textfile::Status::Missing) << c.what;
        EXPECT_EQ(page.fileName, c.fileName) << c.what;
        EXPECT_EQ(page.title.has_value(), c.titled) << c.what;
    }
}

TEST(CompleteResults, UnreadableFileIsToldApart) {
    TempFolder folder;
    putBytes(folder / "NIVEAU_RES_COMP.txt", "34D\r\n");
    // A folder bearing the results file's name exists but is no plain file, which gives a status
    // other than Missing without changing permissions.
    std::filesystem::create_directory(folder / "Léa NIVEAU 34D.txt");
    const CompleteResultsPage page = loadCompleteResults(folder.path(), "Léa");
    EXPECT_EQ(page.status, textfile::Status::NotPlainFile);
    EXPECT_EQ(page.fileName, "Léa NIVEAU 34D.txt");
    EXPECT_TRUE(page.results.rows.empty());
}

TEST(CompleteResults, TitlesAsTheWindowShowsThem) {
    // Titles are compared byte for byte, so the three spaces after the prefix count, as does the
    // accent that only 40E has on its first verb.
    const struct {
        const char* code;
        std::optional<std::string> title;
    } cases[] = {
        {"11", "Ecrire les groupes nominaux au pluriel (toutes règles)"},
        {"13", "Ecrire les noms des membres de la famille au masculin ou au féminin"},
        {"40C", "GN Départ effacé   Ecrire au pluriel un groupe nominal avec nom composé (N à Q)"},
        {"40E",
         "GN Départ effacé   Écrire au pluriel une phrase avec nom composé et adj. qual. attribut du sujet."},
        {"", std::nullopt},
        {"21", std::nullopt},
        {"40F", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(completeResultsTitle(c.code), c.title) << c.code;
    // Every erased code shows its erased title.
    for (const char* code : {"23", "31", "34D", "38J", "39E"})
        EXPECT_TRUE(completeResultsTitle(code).value_or("").starts_with("GN Départ effacé   ")) << code;
}

TEST(CompleteResults, CellSizeByGroup) {
    for (const char* code : {"19A", "19C", "19E", "39A", "39C", "39E"})
        EXPECT_EQ(completeCellPoints(code), 12) << code;
    // Codes 1, 9 and 29 share digits with groups 19 and 39 yet keep the larger size, as does an
    // empty code.
    for (const char* code : {"1", "9", "18J", "20E", "29", "40C", ""})
        EXPECT_EQ(completeCellPoints(code), 14) << code;
}

}  // namespace
}  // namespace motavia::results
