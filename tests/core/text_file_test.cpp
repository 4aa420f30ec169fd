#include "catalogue/text_file.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>

#include "temp_folder.h"

namespace motavia::textfile {
namespace {

using motavia::testing::TempFolder;

std::string bytesOf(const std::filesystem::path& file) { return readBytes(file).value_or("<missing>"); }

void putBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// Every entry under `folder`, sub-folders included, with the bytes of each
// file: what is stored there.
std::map<std::string, std::string> storedUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> stored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        stored[entry.path().lexically_relative(folder).string()] =
            entry.is_directory() ? "<folder>" : bytesOf(entry.path());
    return stored;
}

constexpr ::uid_t kUnprivileged = 65534;  // "nobody"
constexpr int kCannotDropPrivileges = 100;

int code(Status status) { return static_cast<int>(status); }

// Runs `work` in a child process, so that what it changes about the process
// (its user, its limits) stays there, and returns the child's exit code; -1
// when the child did not end normally.
int exitCodeOfChild(const std::function<int()>& work) {
    const ::pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(work());
    int result = 0;
    if (::waitpid(child, &result, 0) != child || !WIFEXITED(result)) return -1;
    return WEXITSTATUS(result);
}

// The status `work` gives when run by a user that permissions bind: this one,
// or, when this process runs as root, the unprivileged user in a child process.
// kCannotDropPrivileges when the child cannot become that user.
int codeAsUnprivilegedUser(const std::function<Status()>& work) {
    return exitCodeOfChild([&] {
        if (runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kUnprivileged, kUnprivileged, kUnprivileged) != 0 ||
             ::setresuid(kUnprivileged, kUnprivileged, kUnprivileged) != 0))
            return kCannotDropPrivileges;
        return code(work());
    });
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
    } cases[] = {
        {"a regular file stands where the folder should be", dir / "plain" / "f.txt", true},
        {"a folder stands where the file should be", dir / "folder", true},
        {"the name is too long for the file system", dir / std::string(300, 'n'), true},
        {"the temporary file beside it would have too long a name", dir / nearlyTooLong, false},
    };
    const auto stored = storedUnder(dir.path());
    for (const auto& c : cases) {
        EXPECT_EQ(writeLines(c.file, {"new"}), Status::WriteError) << c.what;
        if (c.appendFailsToo) {
            EXPECT_EQ(appendLine(c.file, "new"), Status::WriteError) << c.what;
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

}  // namespace
}  // namespace motavia::textfile
