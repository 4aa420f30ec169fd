/*
 * Runs word lists through parsing and writing, in memory and on disk. A list is one instruction
 * line followed by a fixed number of records, each opened by a separator line; the record shape
 * decides how many field lines follow. Both directions need the same shape, or fields slide into
 * neighbouring records.
 */
#include "catalogue/word_list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "temp_folder.h"

namespace motavia::wordlist {
namespace {

using catalogue::RecordShape;
using testing::TempFolder;

const std::filesystem::path kContent = MOTAVIA_CONTENT;

// Every shipped list, read and written again, gives the same bytes: the
// reader keeps every line the writer needs, in both record shapes.
TEST(WordListFile, EveryShippedListWritesBackByteForByte) {
    TempFolder folder;
    for (const catalogue::Level& level : catalogue::levels()) {
        const std::string code(level.visible);
        // The qualifier is needed: inside its own initializer the new variable already hides the
        // function.
        const Read read = wordlist::read(code, kContent);
        ASSERT_EQ(read.status, textfile::Status::Ok) << code;
        EXPECT_EQ(read.parsed.completeItems, kItemCount) << code;
        ASSERT_EQ(write(code, read.parsed.file, folder.path()), textfile::Status::Ok) << code;
        const std::string name = *catalogue::wordListFile(code);
        // Two empty optionals would compare equal, so this comparison relies on the Ok statuses
        // asserted above.
        EXPECT_EQ(textfile::readBytes(folder.path() / name), textfile::readBytes(kContent / name)) << code;
    }
}

TEST(WordListFile, FieldsFollowTheRecordShape) {
    const std::vector<std::string> lines{"Consigne.", "", "phrase", "GN", "Le chat", "Les …", "Les chats"};
    const Parsed shapeB = parse(lines, RecordShape::B);
    EXPECT_EQ(shapeB.file.items[0], (Item{"phrase", "GN", "Le chat", "Les …", "Les chats"}));
    EXPECT_EQ(shapeB.completeItems, 1);
    // Shape A has four field lines, so the second field stays empty.
    const Parsed shapeA = parse(lines, RecordShape::A);
    EXPECT_EQ(shapeA.file.items[0], (Item{"phrase", "", "GN", "Le chat", "Les …"}));
    EXPECT_EQ(shapeA.file.items[1], (Item{"", "", "", "", ""}));  // "Les chats" was the separator
    EXPECT_EQ(shapeA.completeItems, 1);
    EXPECT_EQ(toLines(shapeB.file, RecordShape::B).size(),
              static_cast<std::size_t>(fileLines(RecordShape::B)));
    // One instruction line plus fifty records: 1 + 50 × 5 = 251 with a separator and four fields,
    // 1 + 50 × 6 = 301 with five.
    EXPECT_EQ(fileLines(RecordShape::A), 251);
    EXPECT_EQ(fileLines(RecordShape::B), 301);
}

TEST(WordListFile, LinesAfterTheLastRecordAreNotRead) {
    std::vector<std::string> lines(static_cast<std::size_t>(fileLines(RecordShape::A)), "x");
    lines.push_back("de trop");
    const Parsed parsed = parse(lines, RecordShape::A);
    EXPECT_EQ(parsed.completeItems, kItemCount);
    const std::vector<std::string> written = toLines(parsed.file, RecordShape::A);
    // The separators hold "x" too, so equality shows their text is kept while "de trop" is
    // dropped.
    EXPECT_EQ(written, std::vector<std::string>(lines.begin(), lines.end() - 1));
}

TEST(WordListFile, ACodeThatIsNoLevelNamesNoFile) {
    TempFolder folder;
    for (const std::string code : {"0", "23", "../3", "3/..", ""}) {
        EXPECT_EQ(wordlist::read(code, folder.path()).status, textfile::Status::Missing) << code;
        EXPECT_EQ(write(code, File{}, folder.path()), textfile::Status::WriteError) << code;
    }
    // A refused write must not leave even an empty file here.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace motavia::wordlist
