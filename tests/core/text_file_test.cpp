#include "catalogue/text_file.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>

#include "other_processes.h"
#include "temp_folder.h"

namespace motavia::textfile {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::code;
using motavia::testing::codeAsUnprivilegedUser;
using motavia::testing::exitCodeOfChild;
using motavia::testing::exitCodesOfChildrenAtOnce;
using motavia::testing::goneProcess;
using motavia::testing::kCannotDropPrivileges;
using motavia::testing::kUnprivileged;
using motavia::testing::putBytes;
using motavia::testing::runningAsRoot;
using motavia::testing::storedUnder;
using motavia::testing::TempFolder;

// A rewrite survives a power cut only when its steps come in this order: the
// bytes are on disk before the name points to them, and the new name is on
// disk before the rewrite says it is done.
TEST(TextFileDurability, ARewriteWritesSyncsRenamesThenSyncsTheFolder) {
    static std::vector<DurableStep> steps;
    setDurableStepObserver([](DurableStep step, const std::filesystem::path&) { steps.push_back(step); });
    TempFolder dir;
    const std::vector<DurableStep> expected{DurableStep::Write, DurableStep::SyncFile, DurableStep::Rename,
                                            DurableStep::SyncFolder};
    for (const char* what : {"a new file", "a file replaced"}) {
        steps.clear();
        EXPECT_EQ(writeLines(dir.path() / "Zoé.txt", {what}), Status::Ok);
        EXPECT_EQ(steps, expected) << what;
    }
    setDurableStepObserver(nullptr);
}

TEST(SplitLines, KeepsLinesExactly) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},              // last line without its end
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // empty line is an entry
        {"  a \r\n", {"  a "}},              // no trimming
        {"a\nb\n", {"a", "b"}},              // lone line feeds from other editors
        {"a\rb\r\n", {"a\rb"}},              // a lone CR stays in the line
        {"x\r\n\r\n", {"x", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
}

TEST(TextFile, WritesCrLfInWindows1252AndReadsBack) {
    TempFolder dir;
    const auto file = dir / "CLASSES.txt";
    ASSERT_EQ(writeLines(file, {"CM1 B", "", "Clémence "}), Status::Ok);
    EXPECT_EQ(bytesOf(file), "CM1 B\r\n\r\nCl\xE9mence \r\n");
    const Lines read = readLines(file);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"CM1 B", "", "Clémence "}));
}

TEST(TextFile, MissingAndEmptyFilesHaveNoLines) {
    TempFolder dir;
    const Lines missing = readLines(dir / "absent.txt");
    EXPECT_EQ(missing.status, Status::Missing);
    EXPECT_TRUE(missing.lines.empty());
    putBytes(dir / "empty.txt", "");
    const Lines empty = readLines(dir / "empty.txt");
    EXPECT_EQ(empty.status, Status::Ok);
    EXPECT_TRUE(empty.lines.empty());
}

TEST(TextFile, ReadsAsMissingOnlyWhatIsNotThere) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    putBytes(dir / "plain", "x\r\n");
    std::filesystem::create_symlink("absent.txt", dir / "to-nowhere.txt");
    std::filesystem::create_symlink("plain", dir / "to-plain.txt");
    std::filesystem::create_symlink("loop-b.txt", dir / "loop-a.txt");
    std::filesystem::create_symlink("loop-a.txt", dir / "loop-b.txt");
    // A pipe at a file's name: waiting on it would hang the program.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    const struct {
        const char* what;
        const char* name;
        Status status;
    } cases[] = {
        {"nothing has the name", "absent.txt", Status::Missing},
        {"a plain file stands where the folder should be", "plain/f.txt", Status::Missing},
        // Nothing is read through a link, nor from anything but a plain file.
        {"a link to a plain file", "to-plain.txt", Status::NotPlainFile},
        {"a link to nothing", "to-nowhere.txt", Status::NotPlainFile},
        {"a folder", "folder", Status::NotPlainFile},
        {"a loop of links", "loop-a.txt", Status::NotPlainFile},
        {"a pipe", "pipe.txt", Status::NotPlainFile},
        {"a device", "/dev/zero", Status::NotPlainFile},
    };
    for (const auto& c : cases) {
        const Lines read = readLines(std::string_view(c.name).starts_with("/") ? c.name : dir / c.name);
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_TRUE(read.lines.empty()) << c.what;
    }
    // The program's own installed files may be reached through a link.
    EXPECT_EQ(readLines(dir / "to-plain.txt", Links::Follow).lines, std::vector<std::string>{"x"});

    // A file that this user may not read, with root's rights set aside.
    putBytes(dir / "closed.txt", "Ana\r\n");
    std::filesystem::permissions(dir / "closed.txt", std::filesystem::perms::none);
    const int closed = codeAsUnprivilegedUser([&] { return readLines(dir / "closed.txt").status; });
    if (closed != kCannotDropPrivileges) {
        EXPECT_EQ(closed, code(Status::ReadError));
    }
}

TEST(TextFile, UnencodableTextLeavesTheOldFileUntouched) {
    TempFolder dir;
    const auto file = dir / "f.txt";
    putBytes(file, "old\r\n");
    EXPECT_EQ(writeLines(file, {"ok", "flèche →"}), Status::NotEncodable);
    EXPECT_EQ(bytesOf(file), "old\r\n");
    EXPECT_EQ(appendLine(file, "→"), Status::NotEncodable);
    EXPECT_EQ(bytesOf(file), "old\r\n");
}

TEST(TextFile, RewriteLeavesNoTemporaryFileBehind) {
    TempFolder dir;
    const auto file = dir / "f.txt";
    putBytes(file, "old\r\n");
    ASSERT_EQ(writeLines(file, {"new"}), Status::Ok);
    EXPECT_EQ(bytesOf(file), "new\r\n");
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++count;
    EXPECT_EQ(count, 1);
}

TEST(TextFile, UnwritableFolderOrFileKeepsWhatIsStored) {
    TempFolder dir;
    putBytes(dir / "f.txt", "old\r\n");
    putBytes(dir / "plain", "plain\r\n");
    std::filesystem::create_directory(dir / "folder");
    const std::string nearlyTooLong(250, 'n');  // the file system takes at most 255 bytes
    putBytes(dir / nearlyTooLong, "long\r\n");

    // No permission is involved, so these fail for root too.
    const struct {
        const char* what;
        std::filesystem::path file;
        bool appendFailsToo;  // appending needs no temporary file
        Status status;
    } cases[] = {
        {"a regular file stands where the folder should be", dir / "plain" / "f.txt", true,
         Status::WriteError},
        {"a folder stands where the file should be", dir / "folder", true, Status::NotPlainFile},
        {"the name is too long for the file system", dir / std::string(300, 'n'), true, Status::WriteError},
        {"the temporary file beside it would have too long a name", dir / nearlyTooLong, false,
         Status::WriteError},
    };
    const auto stored = storedUnder(dir.path());
    for (const auto& c : cases) {
        EXPECT_EQ(writeLines(c.file, {"new"}), c.status) << c.what;
        if (c.appendFailsToo) {
            EXPECT_EQ(appendLine(c.file, "new"), c.status) << c.what;
        }
        EXPECT_EQ(storedUnder(dir.path()), stored) << c.what;
    }

    // A full disk, as a child process that may not make any file longer than
    // a few bytes sees it.
    const int full = exitCodeOfChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const ::rlimit limit{4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
        return code(writeLines(dir / "f.txt", {"a line longer than the disk has room for"}));
    });
    EXPECT_EQ(full, code(Status::WriteError));
    EXPECT_EQ(storedUnder(dir.path()), stored) << "full disk";
}

// Permissions bind any user but root, so when the tests run as root the
// writes here run as an unprivileged user.
TEST(TextFile, ReadOnlyFileOrFolderKeepsWhatIsStored) {
    TempFolder dir;
    const auto& folder = dir.path();
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(folder.c_str(), kUnprivileged, kUnprivileged), 0);
    }
    const auto file = folder / "f.txt";
    const int created = codeAsUnprivilegedUser([&] { return writeLines(file, {"old"}); });
    if (created == kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user to run the writes as";
    ASSERT_EQ(created, code(Status::Ok)) << "the unprivileged user cannot write in " << folder;

    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(codeAsUnprivilegedUser([&] { return writeLines(file, {"new"}); }), code(Status::WriteError))
        << "a read-only file stays protected";
    EXPECT_EQ(bytesOf(file), "old\r\n");
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(codeAsUnprivilegedUser([&] { return writeLines(file, {"new"}); }), code(Status::WriteError));
    EXPECT_EQ(codeAsUnprivilegedUser([&] { return writeLines(folder / "other.txt", {"x"}); }),
              code(Status::WriteError));
    EXPECT_EQ(bytesOf(file), "old\r\n");
    EXPECT_FALSE(textfile::exists(folder / "other.txt"));
}

TEST(TextFile, RewriteIntoMissingFolderFails) {
    TempFolder dir;
    EXPECT_EQ(writeLines(dir / "no-such-folder" / "f.txt", {"x"}), Status::WriteError);
}

TEST(TextFile, AppendCreatesThenAdds) {
    TempFolder dir;
    const auto file = dir / "Léa.txt";
    ASSERT_EQ(appendLine(file, "un"), Status::Ok);
    ASSERT_EQ(appendLine(file, "deux é"), Status::Ok);
    EXPECT_EQ(bytesOf(file), "un\r\ndeux \xE9\r\n");
}

// A full disk, as a child process that may not make any file longer than
// `limit` bytes sees it: the append fails, the file is left as it was, and
// the next line does not get glued to a piece of the failed one.
TEST(TextFile, AppendThatDoesNotFitLeavesTheFileAsItWas) {
    const struct {
        const char* what;
        std::optional<std::string> before;
        ::rlim_t limit;
    } cases[] = {
        {"no room for any of the line", "old\r\n", 5},
        {"room for a part of the line", "old\r\n", 9},
        {"a new file with no room", std::nullopt, 0},
        {"a new file with room for a part", std::nullopt, 3},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const auto file = dir / "Léa.txt";
        if (c.before) putBytes(file, *c.before);
        const auto stored = storedUnder(dir.path());
        const int full = exitCodeOfChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const ::rlimit limit{c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
            return code(appendLine(file, "a line longer than the disk has room for"));
        });
        EXPECT_EQ(full, code(Status::WriteError)) << c.what;
        EXPECT_EQ(storedUnder(dir.path()), stored) << c.what;
        ASSERT_EQ(appendLine(file, "next"), Status::Ok) << c.what;
        EXPECT_EQ(bytesOf(file), c.before.value_or("") + "next\r\n") << c.what;
    }
}

// Several processes append to one file of a nearly full disk (each may make
// files up to a size of its own, so that now one, now another finds no room):
// every line an append reported written is in the file, whole and once, and
// the file holds nothing else, neither a piece of a line nor a run of zeros.
TEST(TextFile, AppendsAtOnceOnAFullDiskKeepEveryWrittenLine) {
    constexpr int kCopies = 4;
    constexpr int kRounds = 12;
    constexpr int kTrials = 40;
    constexpr int kOtherFailure = 255;
    const auto lineOf = [](int who, int round) {
        return "   12A        " + std::to_string(who) + "         " + std::to_string(100 + round);
    };
    for (int trial = 0; trial < kTrials; ++trial) {
        TempFolder dir;
        const auto file = dir / "Léa.txt";
        std::vector<std::function<int()>> copies;
        for (int who = 0; who < kCopies; ++who) {
            copies.emplace_back([&, who] {
                std::signal(SIGXFSZ, SIG_IGN);
                const ::rlim_t room = 200 + 37 * static_cast<::rlim_t>(who);
                const ::rlimit limit{room, room};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kOtherFailure;
                int written = 0;
                for (int round = 0; round < kRounds; ++round) {
                    const Status status = appendLine(file, lineOf(who, round));
                    if (status == Status::Ok)
                        ++written;
                    else if (status != Status::WriteError)
                        return kOtherFailure;
                }
                return written;
            });
        }
        const std::vector<int> written = exitCodesOfChildrenAtOnce(copies);

        const std::string bytes = bytesOf(file);
        ASSERT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << "trial " << trial;
        std::vector<int> found(kCopies, 0);
        std::set<std::string> seen;
        for (const std::string& line : splitLines(bytes)) {
            bool known = false;
            for (int who = 0; who < kCopies && !known; ++who)
                for (int round = 0; round < kRounds && !known; ++round)
                    if (line == lineOf(who, round)) {
                        known = true;
                        ++found[static_cast<std::size_t>(who)];
                    }
            ASSERT_TRUE(known) << "trial " << trial << ": a damaged line";
            ASSERT_TRUE(seen.insert(line).second) << "trial " << trial << ": a line twice";
        }
        for (int who = 0; who < kCopies; ++who)
            ASSERT_EQ(found[static_cast<std::size_t>(who)], written[static_cast<std::size_t>(who)])
                << "trial " << trial << ", copy " << who;
    }
}

// A results file that is a link must not carry the line to another file,
// inside the working folder or out of it, nor make one there; nor may
// something else than a file keep the program waiting.
TEST(TextFile, AppendGoesNowhereThroughALink) {
    TempFolder work;
    TempFolder elsewhere;
    putBytes(elsewhere / "theirs.txt", "theirs\r\n");
    putBytes(work / "mine.txt", "mine\r\n");
    std::filesystem::create_symlink(elsewhere / "theirs.txt", work / "to-theirs.txt");
    std::filesystem::create_symlink(elsewhere / "new.txt", work / "to-nowhere.txt");
    std::filesystem::create_symlink("mine.txt", work / "to-mine.txt");
    ASSERT_EQ(::mkfifo((work / "pipe.txt").c_str(), 0644), 0);

    const struct {
        const char* what;
        const char* name;
    } cases[] = {
        {"a symbolic link to a file elsewhere", "to-theirs.txt"},
        {"a symbolic link to nowhere", "to-nowhere.txt"},
        {"a symbolic link to a file of the folder", "to-mine.txt"},
        {"a named pipe, which no program reads", "pipe.txt"},
    };
    const auto storedHere = storedUnder(work.path());
    const auto storedThere = storedUnder(elsewhere.path());
    for (const auto& c : cases) {
        EXPECT_EQ(appendLine(work / c.name, "result"), Status::NotPlainFile) << c.what;
        EXPECT_EQ(storedUnder(work.path()), storedHere) << c.what;
        EXPECT_EQ(storedUnder(elsewhere.path()), storedThere) << c.what;
    }
    EXPECT_EQ(appendLine(work / "mine.txt", "result"), Status::Ok);
    EXPECT_EQ(bytesOf(work / "mine.txt"), "mine\r\nresult\r\n");
}

// A results file that has a second name, in a backup made with hard links or
// elsewhere, keeps being written: it first gets a copy of its own, so that
// the line goes under this name only and the other name keeps its bytes.
TEST(TextFile, AppendToAFileWithTwoNamesLeavesTheOtherNameAsItWas) {
    TempFolder work;
    TempFolder backup;
    putBytes(work / "Léa.txt", "old\r\n");
    std::filesystem::permissions(work / "Léa.txt", std::filesystem::perms(0640));
    std::filesystem::create_hard_link(work / "Léa.txt", backup / "Léa.txt");

    ASSERT_EQ(appendLine(work / "Léa.txt", "new"), Status::Ok);
    EXPECT_EQ(bytesOf(work / "Léa.txt"), "old\r\nnew\r\n");
    EXPECT_EQ(bytesOf(backup / "Léa.txt"), "old\r\n");
    EXPECT_EQ(std::filesystem::hard_link_count(work / "Léa.txt"), 1u);
    EXPECT_EQ(std::filesystem::status(work / "Léa.txt").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(storedUnder(work.path()).size(), 1u);  // no temporary left

    ASSERT_EQ(appendLine(work / "Léa.txt", "next"), Status::Ok);
    EXPECT_EQ(bytesOf(work / "Léa.txt"), "old\r\nnew\r\nnext\r\n");
}

// Two computers on one shared folder may run the program under the same
// process number. Here two processes that each are process 1 (each in a
// process-number space of its own) rewrite one file at once: every rewrite
// succeeds and the file ends as one of them wrote it.
TEST(TextFile, RewritesAtOnceByProcessesWithTheSameNumber) {
    TempFolder dir;
    const auto file = dir / "CLASSES.txt";
    constexpr int kRounds = 300;
    constexpr int kNoSpaceOfItsOwn = 101;
    const auto lastWords = [](int who) {
        return std::vector<std::string>{"copy " + std::to_string(who),
                                        "round " + std::to_string(kRounds - 1)};
    };
    const auto copy = [&](int who) {
        return [&, who] {
            if (::unshare(CLONE_NEWPID) != 0) return kNoSpaceOfItsOwn;
            return exitCodeOfChild([&] {
                if (::getpid() != 1) return kNoSpaceOfItsOwn;
                for (int round = 0; round < kRounds; ++round) {
                    const Status status =
                        writeLines(file, {"copy " + std::to_string(who), "round " + std::to_string(round)});
                    if (status != Status::Ok) return code(status);
                }
                return 0;
            });
        };
    };
    const auto codes = exitCodesOfChildrenAtOnce({copy(1), copy(2)});
    if (codes == std::vector<int>{kNoSpaceOfItsOwn, kNoSpaceOfItsOwn})
        GTEST_SKIP() << "no process-number space can be made here";
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    const Lines read = readLines(file);
    EXPECT_TRUE(read.lines == lastWords(1) || read.lines == lastWords(2))
        << ::testing::PrintToString(read.lines);
    EXPECT_EQ(storedUnder(dir.path()).size(), 1u) << "temporary files left behind";
}

TEST(TextFile, RemovesOnlyTemporaryFilesNoRewriteCanOwn) {
    const std::filesystem::path file = "CLASSES.txt";
    // The name of a temporary of a process of this computer that has ended.
    std::string orphan(256, '\0');
    {
        int name[2];
        ASSERT_EQ(::pipe(name), 0);
        const int told = exitCodeOfChild([&] {
            const std::string made = temporaryNameFor(file).string();
            return ::write(name[1], made.data(), made.size()) == static_cast<::ssize_t>(made.size()) ? 0 : 1;
        });
        ::close(name[1]);
        const ::ssize_t n = ::read(name[0], orphan.data(), orphan.size());
        ::close(name[0]);
        ASSERT_EQ(told, 0);
        ASSERT_GT(n, 0);
        orphan.resize(static_cast<std::size_t>(n));
    }
    const std::string gone = std::to_string(goneProcess());
    std::string otherComputer = thisComputer();
    otherComputer[0] = otherComputer[0] == '0' ? '1' : '0';
    const std::string live = temporaryNameFor(file).string();

    const struct {
        std::string name;
        bool old;      // last written long before the lifetime of a temporary
        bool removed;  // expected
    } cases[] = {
        {orphan, false, true},
        {live, false, false},  // this process might be rewriting it
        {live, true, true},
        {"CLASSES.txt.motavia-" + gone + "-" + otherComputer + "-0123abcd.tmp", false, false},
        {"CLASSES.txt.motavia-" + gone + "-" + otherComputer + "-0123abcd.tmp", true, true},
        {"CLASSES.txt.motavia-" + gone + "-7.tmp", false, false},  // older names: age alone decides
        {"CLASSES.txt.motavia-" + gone + "-7.tmp", true, true},
        {"MOTAVIA.lock.motavia-" + gone + "-" + otherComputer + "-ffff0000.tmp", true, true},
        // Not the shape of a temporary name: kept, however old.
        {"CLASSES.txt", true, false},
        {"CLASSES.txt.tmp", true, false},
        {".motavia-12-7.tmp", true, false},
        {"CLASSES.txt.motavia-12-7.tmp.txt", true, false},
        {"CLASSES.txt.motavia-12-7.TMP", true, false},
        {"CLASSES.txt.motavia-x12-7.tmp", true, false},
        {"CLASSES.txt.motavia--7.tmp", true, false},
        {"CLASSES.txt.motavia-12-.tmp", true, false},
        {"CLASSES.txt.motavia-12-0123abc-0123abcd.tmp", true, false},
        {"CLASSES.txt.motavia-12-0123ABCD-0123abcd.tmp", true, false},
        {"CLASSES.txt.motavia-12-0123abcd-0123abcd-1.tmp", true, false},
        {"CLASSES.txt.motavia 12-7.tmp", true, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        putBytes(folder / c.name, "text");
        if (c.old)
            std::filesystem::last_write_time(
                folder / c.name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        putBytes(folder / "kept.txt", "kept");
        EXPECT_EQ(removeStaleTemporaries(folder.path()), c.removed ? 1u : 0u) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / "kept.txt"));
    }

    // Only plain files, and only in the folder itself.
    TempFolder folder;
    const std::string old = "f.txt.motavia-" + gone + "-7.tmp";
    std::filesystem::create_directories(folder / old / "inner");
    std::filesystem::create_directories(folder / "sub");
    putBytes(folder / "sub" / old, "text");
    std::filesystem::create_symlink("f.txt", folder / ("g.txt.motavia-" + gone + "-7.tmp"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (!entry.is_symlink())
            std::filesystem::last_write_time(
                entry.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stored = storedUnder(folder.path());
    EXPECT_EQ(removeStaleTemporaries(folder.path()), 0u);
    EXPECT_EQ(storedUnder(folder.path()), stored);
}

TEST(TextFile, RemoveAndExists) {
    TempFolder dir;
    const auto file = dir / "f.txt";
    EXPECT_FALSE(textfile::exists(file));
    EXPECT_EQ(textfile::remove(file), Status::Ok);  // already gone is fine
    putBytes(file, "x");
    EXPECT_TRUE(textfile::exists(file));
    EXPECT_EQ(textfile::remove(file), Status::Ok);
    EXPECT_FALSE(textfile::exists(file));
}

TEST(TextFile, NamesWithAccentsAndBlanksNameTheSameFile) {
    TempFolder dir;
    const auto file = dir.path() / pathOf("ELEVESCM1 Bé.txt");
    ASSERT_EQ(writeLines(file, {"x"}), Status::Ok);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / std::filesystem::path(u8"ELEVESCM1 Bé.txt")));
}

// A share refuses to delete or rename over a file that another computer has
// open: the call is made again for a while, and only for those refusals.
TEST(TextFile, CallsRefusedWhileAnotherComputerHasTheFileOpenAreMadeAgain) {
    TempFolder dir;
    const auto file = dir / "f.txt";
    const struct {
        const char* what;
        int error;
        int refusals;  // before the call goes through
        int calls;     // made in all
        int result;
    } cases[] = {
        {"busy twice, then free", EBUSY, 2, 3, 0},
        {"text file busy once", ETXTBSY, 1, 2, 0},
        {"no permission in a local folder: final at once", EACCES, 5, 1, -1},
        {"missing: final at once", ENOENT, 5, 1, -1},
    };
    for (const auto& c : cases) {
        int calls = 0;
        const int result = retryWhileBusy(file, [&] {
            if (calls++ < c.refusals) {
                errno = c.error;
                return -1;
            }
            return 0;
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        if (result != 0) {
            EXPECT_EQ(errno, c.error) << c.what;
        }
    }
    EXPECT_FALSE(onNetworkFolder(file)) << "the test folder is a local one";

    // A file kept busy for ever: the refusal comes back after the bounded wait.
    const auto start = std::chrono::steady_clock::now();
    const int result = retryWhileBusy(file, [] {
        errno = EBUSY;
        return -1;
    });
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_GE(waited, kBusyWait);
}

// A damaged or planted file of gigabytes (sparse: it takes no disk) is read
// as unreadable at once, not loaded whole; every reader of the working
// folder goes through this one.
TEST(TextFile, FilesFarLargerThanAnyRealOneReadAsUnreadable) {
    TempFolder dir;
    const struct {
        const char* name;
        std::uintmax_t size;
        bool readable;
    } cases[] = {
        {"at-the-bound.txt", kLargestFile, true},
        {"just-over.txt", kLargestFile + 1, false},
        {"SEUIL.txt", 6ULL << 30, false},
    };
    for (const auto& c : cases) {
        const auto file = dir / c.name;
        putBytes(file, "90\r\n");
        std::filesystem::resize_file(file, c.size);
        const Lines read = readLines(file);
        EXPECT_EQ(read.status, c.readable ? Status::Ok : Status::ReadError) << c.name;
        EXPECT_EQ(readBytes(file).has_value(), c.readable) << c.name;
        if (c.readable) {
            EXPECT_EQ(read.lines.front(), "90") << c.name;
        }
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace motavia::textfile
