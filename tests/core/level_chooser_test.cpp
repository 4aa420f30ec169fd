/*
 * Checks the level chooser from its table of buttons to the file a click writes. A click is worked
 * out from two inputs, the use marked in a MenuState and the code on the button, and the resulting
 * ChooserClick is what writeHandOver turns into a file. The marks are the one piece of state, so a
 * use has to be set with chooserOpenedFor before a click does anything. Tests that touch the disk
 * work in a TempFolder of their own and compare exact bytes.
 */
#include "results/level_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace motavia::results {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::putBytes;
using motavia::testing::TempFolder;
using session::ChooserUse;
using session::MenuState;
using Action = ChooserClick::Action;
using Codes = std::vector<std::string>;

// Returns a fresh MenuState with a single use marked, so no case can be influenced by the marks of
// the case before it.
MenuState marksFor(ChooserUse use) {
    MenuState m;
    m.chooserOpenedFor(use);
    return m;
}

TEST(LevelChooser, TenRowsVisibleBlockAboveErasedBlock) {
    const struct {
        Codes codes;
        Heading heading;
        // Has a meaning only beside a heading. The zeros in the Heading::None rows are fillers and
        // are not compared.
        std::size_t headingAt;
    } expected[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, Heading::None, 0},
        {{"11", "12A", "12B", "12C", "13", "14A", "14B", "14C", "14D"}, Heading::None, 0},
        {{"15A", "15B", "15C", "16A", "16B", "17"}, Heading::Visible, 3},
        {{"18A", "18B", "18C", "18D", "18E", "18F", "18G", "18H", "18I", "18J"}, Heading::None, 0},
        {{"19A", "19B", "19C", "19D", "19E", "20A", "20B", "20C", "20D", "20E"}, Heading::None, 0},
        {{"23", "24", "25", "26", "27", "28", "29", "30"}, Heading::None, 0},
        {{"31", "32A", "32B", "32C", "33", "34A", "34B", "34C", "34D"}, Heading::None, 0},
        {{"35A", "35B", "35C", "36A", "36B", "37"}, Heading::Erased, 3},
        {{"38A", "38B", "38C", "38D", "38E", "38F", "38G", "38H", "38I", "38J"}, Heading::None, 0},
        {{"39A", "39B", "39C", "39D", "39E", "40A", "40B", "40C", "40D", "40E"}, Heading::None, 0},
    };
    const std::vector<ChooserRow> rows = chooserRows();
    // Stops the test here on a wrong row count, because the loop below indexes rows up to
    // kChooserRows. The expected table is indexed by the same r and holds ten entries, so a larger
    // kChooserRows needs more entries there as well.
    ASSERT_EQ(rows.size(), kChooserRows);
    for (std::size_t r = 0; r < kChooserRows; ++r) {
        EXPECT_EQ(rows[r].codes, expected[r].codes) << "row " << r + 1;
        EXPECT_EQ(rows[r].heading, expected[r].heading) << "row " << r + 1;
        if (rows[r].heading != Heading::None) {
            EXPECT_EQ(rows[r].headingAt, expected[r].headingAt) << "row " << r + 1;
        }
    }
}

TEST(LevelChooser, ButtonOrderIsRowByRowAndEveryCodeOnce) {
    const Codes codes = chooserCodes();
    // The visible block has 10 + 9 + 6 + 10 + 10 = 45 codes and the erased block 8 + 9 + 6 + 10 +
    // 10 = 43, which makes 88. The assertion has to come first, since codes[87] is read below.
    ASSERT_EQ(codes.size(), kChooserButtons);
    // A set drops duplicates, so an equal size proves that no code occurs twice.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), kChooserButtons);
    Codes flattened;
    for (const ChooserRow& row : chooserRows())
        flattened.insert(flattened.end(), row.codes.begin(), row.codes.end());
    EXPECT_EQ(codes, flattened);
    EXPECT_EQ(codes[0], "1");
    EXPECT_EQ(codes[44], "20E");  // last visible code
    EXPECT_EQ(codes[45], "23");   // first erased code
    EXPECT_EQ(codes[87], "40E");
}

// An erased code is its visible code with 20 added to the number and the letter kept: 34D gives
// 14D and 30 gives 10. A visible code gives itself. Codes 1 and 2 have no erased partner, so 21
// and 22 give nothing, just like 41, the empty text and a lower-case letter.
TEST(LevelChooser, VisibleCodeOfAButton) {
    const struct {
        const char* code;
        std::optional<std::string> visible;
    } cases[] = {
        {"3", "3"},           {"18C", "18C"},       {"23", "3"},           {"30", "10"},
        {"34D", "14D"},       {"38C", "18C"},       {"40E", "20E"},        {"31", "11"},
        {"21", std::nullopt}, {"22", std::nullopt}, {"34d", std::nullopt}, {"", std::nullopt},
        {"41", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(visibleCodeOf(c.code), c.visible) << c.code;
}

// Editing works on the visible code, so buttons 38C and 18C give the same click, while reading and
// printing keep the button's own code, so 34D stays 34D. The form for editing also follows the
// visible code: in these rows 1 to 14D give frmChange11, 15A to 20D give frmChange20, and 19E and
// 20E give frmChange21.
TEST(LevelChooser, ClickFollowsTheUseAndTheButtonsOwnCode) {
    const struct {
        ChooserUse use;
        const char* button;
        ChooserClick click;
    } cases[] = {
        {ChooserUse::Edit, "38C", {Action::EditWordList, "18C", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::Edit, "18C", {Action::EditWordList, "18C", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::Edit, "19E", {Action::EditWordList, "19E", "NIVEAU.txt", "frmChange21"}},
        {ChooserUse::Edit, "39E", {Action::EditWordList, "19E", "NIVEAU.txt", "frmChange21"}},
        {ChooserUse::Edit, "40E", {Action::EditWordList, "20E", "NIVEAU.txt", "frmChange21"}},
        {ChooserUse::Edit, "19D", {Action::EditWordList, "19D", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::Edit, "20D", {Action::EditWordList, "20D", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::Edit, "14D", {Action::EditWordList, "14D", "NIVEAU.txt", "frmChange11"}},
        {ChooserUse::Edit, "34D", {Action::EditWordList, "14D", "NIVEAU.txt", "frmChange11"}},
        {ChooserUse::Edit, "1", {Action::EditWordList, "1", "NIVEAU.txt", "frmChange11"}},
        {ChooserUse::Edit, "23", {Action::EditWordList, "3", "NIVEAU.txt", "frmChange11"}},
        {ChooserUse::Edit, "33", {Action::EditWordList, "13", "NIVEAU.txt", "frmChange11"}},
        {ChooserUse::Edit, "35A", {Action::EditWordList, "15A", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::Edit, "37", {Action::EditWordList, "17", "NIVEAU.txt", "frmChange20"}},
        {ChooserUse::ReadComplete, "34D", {Action::ReadComplete, "34D", "NIVEAU_RES_COMP.txt", ""}},
        {ChooserUse::ReadComplete, "35A", {Action::ReadComplete, "35A", "NIVEAU_RES_COMP.txt", ""}},
        {ChooserUse::ReadComplete, "1", {Action::ReadComplete, "1", "NIVEAU_RES_COMP.txt", ""}},
        {ChooserUse::PrintComplete, "34D", {Action::PrintComplete, "34D", "", ""}},
        {ChooserUse::PrintComplete, "19E", {Action::PrintComplete, "19E", "", ""}},
        // Not a code of the table: nothing, whatever the use.
        {ChooserUse::Edit, "21", {}},
        {ChooserUse::ReadComplete, "12 A", {}},
        {ChooserUse::PrintComplete, "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooserClick(marksFor(c.use), c.button), c.click)
            << static_cast<int>(c.use) << " " << c.button;
}

// One MenuState goes through the whole sequence, so each chooserOpenedFor must replace the use
// marked before it. If an older mark survived, the same button 34D could still act for the
// previous menu entry.
TEST(LevelChooser, UseIsReadFromTheMarksAtEachClick) {
    MenuState m;
    EXPECT_EQ(chooserUse(m), std::nullopt);
    EXPECT_EQ(chooserClick(m, "34D"), ChooserClick{});  // no mark: nothing happens
    m.chooserOpenedFor(ChooserUse::ReadComplete);
    EXPECT_EQ(chooserClick(m, "34D").action, Action::ReadComplete);
    m.chooserOpenedFor(ChooserUse::PrintComplete);  // another menu entry while the chooser is open
    EXPECT_EQ(chooserClick(m, "34D").action, Action::PrintComplete);
    m.chooserOpenedFor(ChooserUse::Edit);
    // The code shows which use is in force: editing turns 34D into 14D, where the two other uses
    // would leave it alone.
    EXPECT_EQ(chooserClick(m, "34D").code, "14D");
    // Returning from the chooser clears the use, so the same click is again the empty one.
    m.chooserReturned();
    EXPECT_EQ(chooserClick(m, "34D"), ChooserClick{});
}

// The captions are compared exactly, accents included, so a reworded caption has to be changed
// here too.
TEST(LevelChooser, UseCaptions) {
    EXPECT_EQ(useCaption(ChooserUse::Edit), "Visualiser ou changer les mots du niveau");
    EXPECT_EQ(useCaption(ChooserUse::ReadComplete), "Lire les résultats complets de l'élève pour le niveau");
    EXPECT_EQ(useCaption(ChooserUse::PrintComplete),
              "Imprimer les résultats complets de l'élève pour le niveau");
}

TEST(LevelChooser, HandOverFilesHoldOneLineRewrittenWhole) {
    TempFolder folder;
    // A longer old file is replaced, not overwritten in place.
    putBytes(folder / "NIVEAU_RES_COMP.txt", "40E\r\nold line\r\n");
    ASSERT_EQ(writeHandOver(folder.path(), chooserClick(marksFor(ChooserUse::ReadComplete), "34D")),
              textfile::Status::Ok);
    EXPECT_EQ(bytesOf(folder / "NIVEAU_RES_COMP.txt"), "34D\r\n");
    // A click writes its own file and does not create the one belonging to the other use.
    EXPECT_FALSE(std::filesystem::exists(folder / "NIVEAU.txt"));

    ASSERT_EQ(writeHandOver(folder.path(), chooserClick(marksFor(ChooserUse::Edit), "38C")),
              textfile::Status::Ok);
    EXPECT_EQ(bytesOf(folder / "NIVEAU.txt"), "18C\r\n");
    EXPECT_EQ(bytesOf(folder / "NIVEAU_RES_COMP.txt"), "34D\r\n");

    // Printing hands nothing over.
    ASSERT_EQ(writeHandOver(folder.path(), chooserClick(marksFor(ChooserUse::PrintComplete), "19E")),
              textfile::Status::Ok);
    // Ok is also the status when there is nothing to write, so the two files are compared again to
    // show that printing left them as they were.
    EXPECT_EQ(bytesOf(folder / "NIVEAU.txt"), "18C\r\n");
    EXPECT_EQ(bytesOf(folder / "NIVEAU_RES_COMP.txt"), "34D\r\n");
}

// A directory with the file's name makes the write fail on any platform. The test asks for a
// status other than Ok without fixing which one, and then checks that the directory was neither
// removed nor replaced.
TEST(LevelChooser, HandOverFileThatCannotBeWrittenIsReported) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "NIVEAU.txt");  // something else stands at the name
    EXPECT_NE(writeHandOver(folder.path(), chooserClick(marksFor(ChooserUse::Edit), "3")),
              textfile::Status::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "NIVEAU.txt"));
}

}  // namespace
}  // namespace motavia::results
