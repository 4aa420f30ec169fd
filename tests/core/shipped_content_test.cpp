/*
 * Checks how the files delivered with the program reach a working folder, and when a later start
 * may replace them there. A test ships a set of files into one temporary folder, runs refresh
 * against a second one, and compares both the returned Report and the bytes stored. The manifest
 * in the working folder links one refresh to the next, so the order of shipping, refreshing and
 * editing by hand is what makes each case. Where refresh runs in child processes, only an exit
 * code comes back. The last tests check the write of a new file, version order and the checksum by
 * themselves.
 */
#include "session/shipped_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "other_processes.h"
#include "temp_folder.h"

namespace motavia::shippedcontent {
namespace {

using testing::bytesOf;
using testing::putBytes;
using testing::storedUnder;
using testing::TempFolder;
using Names = std::vector<std::string>;

// A shipped folder and a working folder, with the files of each by name.
struct Folders {
    TempFolder shipped;
    TempFolder work;

    // Empties the shipped folder first, so a second call replaces the whole set: a name left out
    // of the new map is no longer shipped. The working folder is not touched.
    void ship(const std::map<std::string, std::string>& files) {
        std::filesystem::remove_all(shipped.path());
        std::filesystem::create_directories(shipped.path());
        for (const auto& [name, bytes] : files) putBytes(shipped / name, bytes);
    }
    Report refresh(std::string_view version = "1.0.0") const {
        return shippedcontent::refresh(shipped.path(), work.path(), version);
    }
    // The working folder without its manifest.
    std::map<std::string, std::string> workFiles() const {
        auto files = storedUnder(work.path());
        // Erasing a name that is not in the map does nothing, so this also works on a folder that
        // has no manifest yet.
        files.erase(std::string(kManifestFile));
        return files;
    }
};

const std::map<std::string, std::string> kVersion1{
    {"Fichier1.txt", "liste 1\r\n"},
    {"Fichier2.txt", "liste 2\r\n"},
    {"Règle1.rtf", "{\\rtf1 règle 1}"},
    {"TITNIV1.rtf", "{\\rtf1 titre 1}"},
};

TEST(ShippedContent, FirstStartCopiesEverythingAndSaysNothingElse) {
    Folders f;
    f.ship(kVersion1);
    const Report first = f.refresh();
    // Vectors compare in order, so the report must list names in byte order, the order in which
    // the map holds them.
    EXPECT_EQ(first.copied, (Names{"Fichier1.txt", "Fichier2.txt", "Règle1.rtf", "TITNIV1.rtf"}));
    EXPECT_TRUE(first.updated.empty() && first.kept.empty() && first.failed.empty());
    EXPECT_EQ(first.status, textfile::Status::Ok);
    EXPECT_EQ(f.workFiles(), kVersion1);

    // Same bytes and same version again: files that are present and equal to the shipped ones
    // belong in no list.
    const Report second = f.refresh();
    EXPECT_TRUE(second.copied.empty() && second.updated.empty() && second.kept.empty());
}

// The four cases of a newer shipped version: a file missing from the working
// folder, one the teacher never touched, one the teacher edited, one that
// already holds the new version.
TEST(ShippedContent, ANewerVersionReplacesOnlyWhatTheTeacherNeverEdited) {
    Folders f;
    f.ship(kVersion1);
    // Gives the folder its record of version 1. Without it the old Règle1.rtf could not be told
    // from an edited file and would be kept, as in the test of a folder without a manifest.
    f.refresh();
    std::filesystem::remove(f.work / "Fichier1.txt");                  // missing
    putBytes(f.work / "Fichier2.txt", "liste 2 de la maîtresse\r\n");  // edited
    putBytes(f.work / "TITNIV1.rtf", "{\\rtf1 titre 1, v2}");          // already current

    f.ship({{"Fichier1.txt", "liste 1, v2\r\n"},
            {"Fichier2.txt", "liste 2, v2\r\n"},
            {"Règle1.rtf", "{\\rtf1 règle 1, v2}"},  // untouched old version
            {"TITNIV1.rtf", "{\\rtf1 titre 1, v2}"}});
    const Report r = f.refresh("1.1.0");
    // TITNIV1.rtf belongs in none of the lists: its bytes already equal the new version, so there
    // is nothing to write and nothing to tell.
    EXPECT_EQ(r.copied, Names{"Fichier1.txt"});
    EXPECT_EQ(r.updated, Names{"Règle1.rtf"});
    EXPECT_EQ(r.kept, Names{"Fichier2.txt"});
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(f.workFiles(),
              (std::map<std::string, std::string>{{"Fichier1.txt", "liste 1, v2\r\n"},
                                                  {"Fichier2.txt", "liste 2 de la maîtresse\r\n"},
                                                  {"Règle1.rtf", "{\\rtf1 règle 1, v2}"},
                                                  {"TITNIV1.rtf", "{\\rtf1 titre 1, v2}"}}));

    // The edited file is said once, not at every start.
    const Report again = f.refresh("1.1.0");
    EXPECT_TRUE(again.copied.empty() && again.updated.empty() && again.kept.empty());
    EXPECT_EQ(bytesOf(f.work / "Fichier2.txt"), "liste 2 de la maîtresse\r\n");
}

TEST(ShippedContent, AnEditMadeAfterTheLastStartIsSeenWithoutTheManifestsHelp) {
    // The teacher edits a file with the same size: only its bytes tell.
    Folders f;
    f.ship(kVersion1);
    f.refresh();
    // Both texts are 9 bytes long, so a comparison of sizes would take this file for the untouched
    // version 1 and overwrite it.
    putBytes(f.work / "Fichier1.txt", "LISTE 1\r\n");
    f.ship({{"Fichier1.txt", "liste 1, v2\r\n"}});
    const Report r = f.refresh("1.1.0");
    // The new set no longer has the other three files of version 1, and the report does not count
    // them as kept.
    EXPECT_EQ(r.kept, Names{"Fichier1.txt"});
    EXPECT_EQ(bytesOf(f.work / "Fichier1.txt"), "LISTE 1\r\n");
}

TEST(ShippedContent, AFolderFromBeforeTheManifestKeepsEveryDifferingFile) {
    // Content copied by hand or by an older program: a file equal to the
    // shipped one is recorded; one that differs may be the teacher's, and is kept.
    Folders f;
    f.ship(kVersion1);
    // Nothing has been refreshed yet, so these two files stand in a folder without a manifest.
    putBytes(f.work / "Fichier1.txt", "liste 1\r\n");
    putBytes(f.work / "Fichier2.txt", "liste 2 ancienne\r\n");
    const Report r = f.refresh();
    EXPECT_EQ(r.copied, (Names{"Règle1.rtf", "TITNIV1.rtf"}));
    EXPECT_EQ(r.kept, Names{"Fichier2.txt"});
    // With no record of what was shipped before, a differing file cannot be shown to be an
    // untouched old version, so none is replaced.
    EXPECT_TRUE(r.updated.empty());
    EXPECT_EQ(bytesOf(f.work / "Fichier2.txt"), "liste 2 ancienne\r\n");
}

TEST(ShippedContent, AnOlderProgramNeverPutsBackItsVersion) {
    // Two computers with two versions of the program on one shared folder.
    Folders f;
    f.ship(kVersion1);
    f.refresh("1.0.0");
    auto v2 = kVersion1;
    v2["Règle1.rtf"] = "{\\rtf1 règle 1, v2}";
    f.ship(v2);
    EXPECT_EQ(f.refresh("2.0.0").updated, Names{"Règle1.rtf"});
    // The shipped Règle1.rtf now differs from the stored one, but the last refresh ran as 2.0.0
    // and this one runs as 1.0.0, so the stored bytes must win.
    f.ship(kVersion1);
    const Report older = f.refresh("1.0.0");
    // An empty kept matters too: the newer version's file must not be reported as if the teacher
    // had edited it.
    EXPECT_TRUE(older.updated.empty() && older.kept.empty());
    EXPECT_EQ(bytesOf(f.work / "Règle1.rtf"), "{\\rtf1 règle 1, v2}");
}

TEST(ShippedContent, LinksAndFoldersAtAShippedNameAreLeftAlone) {
    Folders f;
    f.ship(kVersion1);
    TempFolder outside;
    putBytes(outside / "secret", "secret");
    std::filesystem::create_symlink(outside / "secret", f.work / "Fichier1.txt");
    std::filesystem::create_directory(f.work / "Fichier2.txt");
    const Report r = f.refresh();
    EXPECT_EQ(r.copied, (Names{"Règle1.rtf", "TITNIV1.rtf"}));
    // Two ways to go wrong are checked: a write through the link would change this text, and a
    // rename over the link would leave a plain file in its place.
    EXPECT_EQ(bytesOf(outside / "secret"), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(f.work / "Fichier1.txt"));
}

TEST(ShippedContent, ADamagedManifestOnlyCostsChecksums) {
    Folders f;
    f.ship(kVersion1);
    f.refresh();
    putBytes(f.work / std::string(kManifestFile), "n'importe quoi\r\n\x01\x02");
    // Every working file still equals its shipped one, so comparing the bytes is enough to find
    // nothing to do, even with an unreadable record.
    const Report r = f.refresh();
    EXPECT_TRUE(r.copied.empty() && r.updated.empty() && r.kept.empty() && r.failed.empty());
    EXPECT_EQ(f.workFiles(), kVersion1);
}

TEST(ShippedContent, AFolderThatCannotBeWrittenIsLeftAloneAndSaidSo) {
    Folders f;
    f.ship(kVersion1);
    // This name exists already, so it needs no copy; only the other three can end up in failed.
    putBytes(f.work / "Fichier1.txt", "liste 1 de la classe\r\n");
    std::filesystem::permissions(
        f.work.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Permission bits do not bind root: the refresh runs as an unprivileged
    // user in a child process then. Its report comes back as the exit code.
    const int code = testing::exitCodeOfChild([&] {
        // The order matters: groups go first and the user last, because a process that has given
        // up root may no longer change its groups. Setting the real, effective and saved ids
        // together leaves no way back to root. A run that is not root skips all this.
        if (testing::runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 ||
             ::setresgid(testing::kUnprivileged, testing::kUnprivileged, testing::kUnprivileged) != 0 ||
             ::setresuid(testing::kUnprivileged, testing::kUnprivileged, testing::kUnprivileged) != 0))
            return testing::kCannotDropPrivileges;
        const Report r = f.refresh();
        // The Report exists only in the child's memory, so it is judged here and reduced to 0 or
        // 1.
        const bool asExpected = r.status == textfile::Status::WriteError &&
                                r.failed == Names{"Fichier2.txt", "Règle1.rtf", "TITNIV1.rtf"} &&
                                r.copied.empty() && r.updated.empty();
        return asExpected ? 0 : 1;
    });
    std::filesystem::permissions(f.work.path(), std::filesystem::perms::owner_all);
    ASSERT_NE(code, testing::kCannotDropPrivileges) << "could not run as an unprivileged user";
    EXPECT_EQ(code, 0) << "the report names the three files that could not be copied";
    EXPECT_EQ(storedUnder(f.work.path()),
              (std::map<std::string, std::string>{{"Fichier1.txt", "liste 1 de la classe\r\n"}}))
        << "nothing written, nothing left behind";
}

TEST(ShippedContent, ComputersStartingTogetherOnANewFolderCopyEachFileOnce) {
    // Several copies of the program start at once on one empty shared folder,
    // where the teacher has just put a list of her own.
    Folders f;
    std::map<std::string, std::string> content;
    // Sixty names are shipped and the teacher's Fichier7.txt takes one of them, which leaves 59 to
    // copy.
    for (int i = 1; i <= 60; ++i)
        content["Fichier" + std::to_string(i) + ".txt"] = "liste " + std::to_string(i);
    f.ship(content);
    putBytes(f.work / "Fichier7.txt", "liste 7 de la maîtresse");

    constexpr int kComputers = 4;
    std::vector<std::function<int()>> starts;
    for (int i = 0; i < kComputers; ++i)
        starts.push_back([&] {
            testing::ShortLockWait longer(std::chrono::seconds(20));
            const Report r = f.refresh();
            // An exit code holds 0 to 255, so a count of at most 60 fits and 200 cannot be
            // mistaken for one.
            return r.status == textfile::Status::Ok && r.failed.empty() ? static_cast<int>(r.copied.size())
                                                                        : 200;
        });
    const std::vector<int> copied = testing::exitCodesOfChildrenAtOnce(starts);
    int total = 0;
    for (const int n : copied) {
        EXPECT_LT(n, 200) << "a start failed";
        total += n;
    }
    // The split between the computers is free, 59+0+0+0 as well as 20+15+14+10, but a file copied
    // twice would make the sum 60.
    EXPECT_EQ(total, 59) << "each missing file copied by exactly one computer";

    auto expected = content;
    expected["Fichier7.txt"] = "liste 7 de la maîtresse";
    EXPECT_EQ(f.workFiles(), expected) << "no temporaries left, the teacher's file untouched";

    // The manifest knows every file: a later start has nothing to do.
    const Report later = f.refresh();
    EXPECT_TRUE(later.copied.empty() && later.updated.empty() && later.kept.empty());
}

TEST(ShippedContent, NewFilesAreNeverWrittenOverAnother) {
    TempFolder tmp;
    putBytes(tmp / "a.txt", "de la maîtresse");
    EXPECT_EQ(textfile::writeNewFile(tmp / "a.txt", "fourni"), textfile::NewFile::AlreadyThere);
    EXPECT_EQ(textfile::writeNewFile(tmp / "b.txt", "fourni"), textfile::NewFile::Written);
    EXPECT_EQ(textfile::writeNewFile(tmp / "absent" / "c.txt", "fourni"), textfile::NewFile::Failed);
    // Comparing all that is stored also shows that the refused and the failed write left no file
    // behind.
    EXPECT_EQ(storedUnder(tmp.path()),
              (std::map<std::string, std::string>{{"a.txt", "de la maîtresse"}, {"b.txt", "fourni"}}));
}

TEST(ShippedContent, VersionsCompareByTheirNumbers) {
    // As plain text 1.10.0 would sort before 1.9.0, since the character 1 comes before 9; as
    // numbers, 10 is greater than 9.
    EXPECT_LT(compareVersions("1.9.0", "1.10.0"), 0);
    // Parts that are absent count as zero.
    EXPECT_EQ(compareVersions("1.0", "1.0.0"), 0);
    EXPECT_GT(compareVersions("2", "1.99.99"), 0);
    // The expected value is the SHA-256 of the three bytes of abc, in lowercase hexadecimal.
    EXPECT_EQ(checksum("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace motavia::shippedcontent
