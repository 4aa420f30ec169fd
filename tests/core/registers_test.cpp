#include "catalogue/registers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/threshold.h"
#include "temp_folder.h"

namespace motavia::registers {
namespace {

using motavia::testing::TempFolder;
using Names = std::vector<std::string>;

void putBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string bytesOf(const std::filesystem::path& file) {
    return textfile::readBytes(file).value_or("<missing>");
}

TEST(Registers, PupilRegisterNameKeepsTheClassExactly) {
    EXPECT_EQ(pupilRegisterFile("CM1 B"), "ELEVESCM1 B.txt");
    EXPECT_EQ(pupilRegisterFile(" ce2 "), "ELEVES ce2 .txt");
    EXPECT_EQ(pupilRegisterFile(""), "ELEVES.txt");
}

TEST(Registers, ReadingGivesExactEntries) {
    const struct {
        const char* bytes;
        Names names;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"Ana\r\nZo\xE9", {"Ana", "Zoé"}},  // last line without its end
        {"Ana\r\nZo\xE9\r\n", {"Ana", "Zoé"}},
        {"Ana \r\nana\r\n", {"Ana ", "ana"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "CLASSES.txt", c.bytes);
        EXPECT_EQ(read(kClassRegister, dir.path()).lines, c.names) << c.bytes;
    }
    TempFolder empty;
    EXPECT_TRUE(read(kClassRegister, empty.path()).lines.empty());
}

TEST(Registers, RewriteReplacesTheWholeFile) {
    TempFolder dir;
    putBytes(dir / "ELEVESCM1 B.txt", "Old\r\nOlder\r\nOldest\r\n");
    ASSERT_EQ(rewrite(pupilRegisterFile("CM1 B"), {"Ana", "Léo"}, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "ELEVESCM1 B.txt"), "Ana\r\nL\xE9o\r\n");
}

TEST(Registers, RemoveName) {
    const struct {
        const char* before;
        const char* name;
        const char* after;  // nullptr: the file is deleted
    } cases[] = {
        {"Ana\r\nLéo\r\nAna\r\nZoé\r\n", "Ana", "L\xE9o\r\nZo\xE9\r\n"},  // every equal line goes
        {"Ana\r\nLéo\r\n", "ana", "Ana\r\nL\xE9o\r\n"},                   // exact text only
        {"Ana\r\n", "Ana", nullptr},                                      // last one: file deleted
        {"Léo\r\n", "Ana", nullptr},                                      // one line, whatever it holds
        {"Ana\r\nAna\r\n", "Ana", ""},                                    // two lines: rewritten empty
    };
    for (const auto& c : cases) {
        TempFolder dir;
        // The fixture texts are written in UTF-8 here; store them as the program would.
        ASSERT_EQ(textfile::writeBytes(dir / "CLASSES.txt", *textfile::utf8ToCp1252(c.before)),
                  textfile::Status::Ok);
        bool deleted = false;
        EXPECT_EQ(removeName(kClassRegister, c.name, &deleted, dir.path()), textfile::Status::Ok);
        EXPECT_EQ(deleted, c.after == nullptr);
        EXPECT_EQ(bytesOf(dir / "CLASSES.txt"), c.after ? c.after : "<missing>") << c.before;
    }
}

TEST(DefaultPupil, WriteReadDelete) {
    TempFolder dir;
    EXPECT_FALSE(readDefaultPupil(dir.path()).has_value());
    ASSERT_EQ(writeDefaultPupil({"CM1 B", ""}, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "DEFAUT.txt"), "CM1 B\r\n\r\n");  // no pupil: empty second line
    EXPECT_EQ(readDefaultPupil(dir.path()), (DefaultPupil{"CM1 B", ""}));
    ASSERT_EQ(writeDefaultPupil({"CE2", "Zoé Martin"}, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(readDefaultPupil(dir.path()), (DefaultPupil{"CE2", "Zoé Martin"}));
    EXPECT_EQ(deleteDefaultPupil(dir.path()), textfile::Status::Ok);
    EXPECT_FALSE(readDefaultPupil(dir.path()).has_value());
    EXPECT_EQ(deleteDefaultPupil(dir.path()), textfile::Status::Ok);
}

TEST(DefaultPupil, DamagedFilesStillRead) {
    const struct {
        std::string bytes;
        DefaultPupil who;
    } cases[] = {
        {"", {"", ""}},
        {"CM2", {"CM2", ""}},
        {"CM2\r\n", {"CM2", ""}},
        {"CM2\r\nAna\r\nextra\r\n", {"CM2", "Ana"}},
        {std::string("\x00\xFF\x01\r\n\x90", 6), {std::string("\0ÿ\x01", 4), "\u0090"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "DEFAUT.txt", c.bytes);
        EXPECT_EQ(readDefaultPupil(dir.path()), c.who);
    }
}

TEST(Threshold, FileHoldsOneLine) {
    TempFolder dir;
    ASSERT_EQ(threshold::writeThreshold(90, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "90\r\n");
    ASSERT_EQ(threshold::writeThreshold(75, dir.path()), textfile::Status::Ok);
    EXPECT_EQ(bytesOf(dir / "SEUIL.txt"), "75\r\n");
    EXPECT_EQ(threshold::readThreshold(dir.path()), 75);
}

TEST(Threshold, ReadsTheLeadingNumber) {
    const struct {
        const char* bytes;
        int value;
    } cases[] = {
        {"", 0},         {"\r\n", 0},     {"85", 85},     {"85\r\n70\r\n", 85},
        {" 80\r\n", 80}, {"95%\r\n", 95}, {"abc\r\n", 0}, {"99999999999999999999\r\n", 1000},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        putBytes(dir / "SEUIL.txt", c.bytes);
        EXPECT_EQ(threshold::readThreshold(dir.path()), c.value) << c.bytes;
    }
    TempFolder none;
    EXPECT_EQ(threshold::readThreshold(none.path()), 0);
}

}  // namespace
}  // namespace motavia::registers
