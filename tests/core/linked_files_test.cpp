// A file of the working folder that is a symbolic link to a file elsewhere is
// never read: not by the results readers, the printouts, the registers, the
// start-up, the word lists, the lesson pages nor the password check. Each
// reader here meets a link to an outside file that holds a line it would
// show, and must show none of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/registers.h"
#include "catalogue/status_text.h"
#include "catalogue/text_file.h"
#include "catalogue/threshold.h"
#include "editor/editor_model.h"
#include "exercise/word_list.h"
#include "platform/rtf_cache.h"
#include "pupils/password.h"
#include "results/complete_results.h"
#include "results/printouts.h"
#include "results/progress.h"
#include "results/results_reading.h"
#include "session/session_state.h"
#include "temp_folder.h"

namespace motavia {
namespace {

using testing::bytesOf;
using testing::putBytes;
using testing::TempFolder;

constexpr std::string_view kSecret = "SECRET";

// Everything a reader gave, as one text to search.
std::string allOf(const std::optional<results::Printout>& printout) {
    std::string text;
    if (printout)
        for (const auto& line : printout->lines) text += line.text + "\n";
    return text;
}

std::string allOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(LinkedFiles, NoReaderShowsAFileOutsideTheWorkingFolder) {
    // What each file would hold if it were the program's: the outside file
    // holds the same, with the secret in every line a reader shows.
    const std::string resultsLine =
        std::string("   12A        ") + std::string(kSecret) + "         01/01/2026";
    const std::string wordList = [] {
        std::string bytes = std::string(kSecret) + "\r\n";
        for (int i = 0; i < 50; ++i)
            bytes += std::string("\r\nsingulier\r\n") + "le SECRET\r\nles .....\r\nles SECRET\r\n";
        return bytes;
    }();
    const struct {
        const char* what;
        const char* name;     // the linked file of the working folder
        std::string outside;  // what the file it leads to holds
        // The reader; gives everything it would show.
        std::function<std::string(const std::filesystem::path&)> read;
    } cases[] = {
        {"the pupil results reader", "Paul.txt", resultsLine + "\r\n",
         [](const auto& work) { return results::pupilResultsText("Paul", work).text; }},
        {"the progress table and chart", "Paul.txt", resultsLine + "\r\n",
         [](const auto& work) {
             const auto read = results::readPupilResults("Paul", work);
             EXPECT_EQ(read.status, textfile::Status::NotPlainFile);
             return std::string();
         }},
        {"the class listing", "ELEVESCM1.txt", std::string(kSecret) + "\r\n",
         [](const auto& work) {
             const auto listing = results::classListing("CM1", "12A", work);
             EXPECT_EQ(listing.registerStatus, textfile::Status::NotPlainFile);
             return allOf(listing.lines);
         }},
        {"the pupil printout", "Paul.txt", resultsLine + "\r\n",
         [](const auto& work) { return allOf(results::pupilPrintout(work, "Paul")); }},
        {"the class printout", "ELEVESCM1.txt", std::string(kSecret) + "\r\n",
         [](const auto& work) { return allOf(results::classPrintout(work, "CM1", "12A")); }},
        {"the complete results", "Paul NIVEAU 12A.txt", resultsLine + "\r\n\r\nle SECRET\r\n",
         [](const auto& work) {
             putBytes(work / "NIVEAU_RES_COMP.txt", "12A\r\n");
             const auto page = results::loadCompleteResults(work, "Paul");
             EXPECT_EQ(page.status, textfile::Status::NotPlainFile);
             return allOf(results::completeResultsPrintout(work, "Paul", "12A"));
         }},
        {"the class register", "CLASSES.txt", std::string(kSecret) + "\r\n",
         [](const auto& work) {
             const auto read = registers::read(registers::kClassRegister, work);
             EXPECT_EQ(read.status, textfile::Status::NotPlainFile);
             return allOf(read.lines);
         }},
        {"the default pupil at start", "DEFAUT.txt", std::string(kSecret) + "\r\nPaul\r\n",
         [](const auto& work) {
             session::SessionState state(work);
             const auto started = state.startUp();
             EXPECT_TRUE(started.refusedDefaultPupil.has_value());
             const std::string said = started.refusedDefaultPupil.value_or("");
             EXPECT_NE(said.find("DEFAUT.txt"), std::string::npos) << said;
             EXPECT_NE(said.find(textfile::failureCause(textfile::Status::NotPlainFile)), std::string::npos)
                 << said;
             return said + state.currentClass() + state.currentPupil();
         }},
        {"the threshold", "SEUIL.txt", "75\r\n",
         [](const auto& work) {
             EXPECT_EQ(threshold::readThreshold(work), 0);
             EXPECT_EQ(threshold::writeThreshold(90, work), textfile::Status::NotPlainFile);
             return std::string();
         }},
        {"the exercise's word list", "Fichier4.txt", wordList,
         [](const auto& work) {
             const auto read = exercise::readWordList("4", work);
             EXPECT_EQ(read.status, exercise::WordListRead::Status::Unreadable);
             EXPECT_EQ(read.fileStatus, textfile::Status::NotPlainFile);
             return read.list.instruction + read.list.items[0].phrase;
         }},
        {"the word-list editor", "Fichier4.txt", wordList,
         [](const auto& work) {
             const auto read = editor::readWordListFile("4", work);
             EXPECT_EQ(read.status, textfile::Status::NotPlainFile);
             return read.file.instruction;
         }},
        {"a lesson page", "ConsDéb.rtf", "{\\rtf1 SECRET}",
         [](const auto& work) {
             EXPECT_EQ(rtf::DocumentCache().load(work / "ConsDéb.rtf"), nullptr);
             return std::string();
         }},
        {"the password", "MOTDEPASSE.cfg", std::string(kSecret) + "\r\n",
         [](const auto& work) {
             const auto setting = pupils::readPasswordSetting(work);
             EXPECT_NE(setting.state, pupils::PasswordSetting::State::Stored);
             return setting.line;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder work;
        TempFolder elsewhere;
        putBytes(work / "CLASSES.txt", "CM1\r\n");
        putBytes(work / "ELEVESCM1.txt", "Paul\r\n");
        std::filesystem::remove(work / c.name);
        putBytes(elsewhere / "file", c.outside);
        std::filesystem::create_symlink(elsewhere / "file", work / c.name);

        const std::string shown = c.read(work.path());
        EXPECT_EQ(shown.find(kSecret), std::string::npos) << shown;
        // The link and the file it leads to are left as they were.
        EXPECT_TRUE(std::filesystem::is_symlink(work / c.name));
        EXPECT_EQ(bytesOf(elsewhere / "file"), c.outside);
    }
}

// A rewrite does not replace a link with a file either: what stands at the
// name is left alone, and so is the file it leads to.
TEST(LinkedFiles, RewritesLeaveALinkAndItsFileAlone) {
    TempFolder work;
    TempFolder elsewhere;
    putBytes(elsewhere / "file", "theirs\r\n");
    std::filesystem::create_symlink(elsewhere / "file", work / "CLASSES.txt");
    EXPECT_EQ(registers::update(
                  registers::kClassRegister, [](std::vector<std::string>& lines) { lines.push_back("CM2"); },
                  work.path())
                  .status,
              textfile::Status::NotPlainFile);
    EXPECT_EQ(textfile::writeLines(work / "CLASSES.txt", {"CM2"}), textfile::Status::NotPlainFile);
    EXPECT_TRUE(std::filesystem::is_symlink(work / "CLASSES.txt"));
    EXPECT_EQ(bytesOf(elsewhere / "file"), "theirs\r\n");
}

}  // namespace
}  // namespace motavia
