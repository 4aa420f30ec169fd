/*
 * Checks that a lock file lets one holder at a time into a folder, within one process and across
 * several. Constructing a Lock tries to take the folder and its status tells the result; leaving
 * the scope releases what was taken. Many checks therefore sit in an inner block, with the
 * folder's contents examined after it. The later tests fork real child processes, because a stale
 * lock needs a holder that has ended and a race needs several takers.
 */
#include "catalogue/folder_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "other_processes.h"
#include "temp_folder.h"

namespace motavia::folderlock {
namespace {

using motavia::testing::bytesOf;
using motavia::testing::ChildAlongside;
using motavia::testing::code;
using motavia::testing::codeAsUnprivilegedUser;
using motavia::testing::exitCodeOfChild;
using motavia::testing::exitCodesOfChildrenAtOnce;
using motavia::testing::goneProcess;
using motavia::testing::kCannotDropPrivileges;
using motavia::testing::kUnprivileged;
using motavia::testing::putBytes;
using motavia::testing::runningAsRoot;
using motavia::testing::ShortLockWait;
using motavia::testing::storedUnder;
using motavia::testing::TempFolder;
using textfile::Status;

// A lock file as another process would have written it.
std::string lockMadeBy(long long pid, const std::string& computer) {
    // Only pid and computer vary, because they decide whether the holder can be looked up. The
    // host line is the same for locks of this computer and of others, and the time line is fixed:
    // the tests set the age through the file's modification time.
    return "host=elsewhere\r\npid=" + std::to_string(pid) + "\r\ncomputer=" + computer +
           "\r\ntime=2024-09-02 08:30:00\r\ntoken=0badc0de\r\n";
}

TEST(FolderLock, HeldUntilReleased) {
    TempFolder dir;
    const auto file = dir / std::string(kLockFile);
    const ShortLockWait shortWait(std::chrono::milliseconds(20));
    {
        const Lock lock(dir.path());
        EXPECT_EQ(lock.status(), Status::Ok);
        const auto lines = textfile::readLines(file).lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "pid=" + std::to_string(::getpid())), lines.end())
            << bytesOf(file);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "computer=" + textfile::thisComputer()), lines.end())
            << bytesOf(file);

        const Lock again(dir.path());  // by the same process, too
        EXPECT_EQ(again.status(), Status::Locked);
    }
    // The refused second Lock is destroyed before the first one; by now the real holder has
    // released, so the file must be gone.
    EXPECT_FALSE(std::filesystem::exists(file));
    const Lock next(dir.path());
    EXPECT_EQ(next.status(), Status::Ok);
}

TEST(FolderLock, TakesOverOnlyStaleLocks) {
    const std::string here = textfile::thisComputer();
    std::string elsewhere = here;
    // Changes one character so that the name is sure to differ from this computer's yet keeps its
    // length: a leading '0' becomes '1', and anything else becomes '0'.
    elsewhere[0] = elsewhere[0] == '0' ? '1' : '0';
    const auto gone = goneProcess();
    const auto live = ::getpid();
    const std::chrono::seconds now{0};
    const std::chrono::seconds longAgo = std::chrono::hours(1);
    // A third of the limit is old but not yet stale, so a live holder keeps its lock at this age
    // and loses it at an hour.
    const std::chrono::seconds aWhileAgo = kStaleAfter / 3;

    const struct {
        const char* what;
        std::string text;
        std::chrono::seconds age;
        Status status;
    } cases[] = {
        {"its process is gone from this computer", lockMadeBy(gone, here), now, Status::Ok},
        {"its process runs on this computer", lockMadeBy(live, here), aWhileAgo, Status::Locked},
        {"its process ran too long", lockMadeBy(live, here), longAgo, Status::Ok},
        {"made on another computer just now", lockMadeBy(gone, elsewhere), now, Status::Locked},
        {"made on another computer long ago", lockMadeBy(gone, elsewhere), longAgo, Status::Ok},
        {"being written, so still empty", "", now, Status::Locked},
        {"left empty long ago", "", longAgo, Status::Ok},
        {"holding no process just now", "pid=\r\ncomputer=" + here + "\r\n", now, Status::Locked},
        {"holding process 0 just now", lockMadeBy(0, here), now, Status::Locked},
        {"holding another computer's name wrongly spelt", lockMadeBy(gone, here + "0"), now, Status::Locked},
    };
    const ShortLockWait shortWait(std::chrono::milliseconds(20));
    for (const auto& c : cases) {
        TempFolder dir;
        const auto file = dir / std::string(kLockFile);
        putBytes(file, c.text);
        // Comes after putBytes, since writing the text would set the time back to now.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - c.age);
        {
            const Lock lock(dir.path());
            EXPECT_EQ(lock.status(), c.status) << c.what;
            // A refused attempt must leave the holder's text byte for byte as it was.
            if (c.status == Status::Locked) {
                EXPECT_EQ(bytesOf(file), c.text) << c.what;
            }
        }
        EXPECT_EQ(std::filesystem::exists(file), c.status == Status::Locked) << c.what;
        // Counts everything in the folder, so a helper file left by the attempt would show as
        // well: one entry when refused, none after a takeover and release.
        EXPECT_EQ(storedUnder(dir.path()).size(), c.status == Status::Locked ? 1u : 0u) << c.what;
    }
}

// An obstacle that waiting cannot clear must come back as WriteError and not as Locked, which
// would wrongly suggest another holder.
TEST(FolderLock, FolderThatCannotHoldItFails) {
    const struct {
        const char* what;
        std::function<std::filesystem::path(const std::filesystem::path&)> make;  // gives the folder
    } cases[] = {
        {"a plain file stands where the folder should be",
         [](const std::filesystem::path& dir) {
             putBytes(dir / "plain", "x");
             return dir / "plain";
         }},
        {"a link to nowhere stands at the lock's name",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_symlink(dir / "elsewhere", dir / std::string(kLockFile));
             return dir;
         }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const auto folder = c.make(dir.path());
        // Taken after the obstacle is made, so the comparison below shows that the failed attempt
        // neither removed it nor added anything.
        const auto stored = storedUnder(dir.path());
        {
            const Lock lock(folder);
            EXPECT_EQ(lock.status(), Status::WriteError) << c.what;
        }
        EXPECT_EQ(storedUnder(dir.path()), stored) << c.what;
    }
    // A folder at the lock's name is the lock as network folders make it,
    // whose holder file is not written yet: held, until it is old.
    TempFolder withFolder;
    std::filesystem::create_directory(withFolder / std::string(kLockFile));
    const ShortLockWait shortWait(std::chrono::milliseconds(20));
    EXPECT_EQ(Lock(withFolder.path()).status(), Status::Locked);
    std::filesystem::last_write_time(withFolder / std::string(kLockFile),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    {
        const Lock old(withFolder.path());
        EXPECT_EQ(old.status(), Status::Ok) << "an old one is taken over";
    }
    EXPECT_TRUE(storedUnder(withFolder.path()).empty());

    // A folder that this user may not write in.
    TempFolder dir;
    if (runningAsRoot()) {
        // Root ignores permission bits, so the attempt runs as another user, who must own the
        // folder for the owner bits set below to apply.
        ASSERT_EQ(::chown(dir.path().c_str(), kUnprivileged, kUnprivileged), 0);
    }
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const int status = codeAsUnprivilegedUser([&] { return Lock(dir.path()).status(); });
    if (status == kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user to take the lock as";
    EXPECT_EQ(status, code(Status::WriteError));
}

// Copies that find the same stale lock at once must not both take the folder.
// Several copies take the lock again and again, each checking that no other
// holder is inside while it holds it; now and then a copy's helper process
// takes the lock and ends holding it, so that a stale lock awaits them all.
TEST(FolderLock, OneHolderAtATimeEvenWhenTakingOverStaleLocks) {
    TempFolder dir;
    const auto inside = dir / "inside";
    constexpr int kRounds = 60;
    // These become exit codes of the child processes, which is how the parent learns what failed.
    // They start at 2 to stay apart from 0 for success and the helper's 1.
    enum Failure { kHelperFailed = 2, kNotHeld, kTwoHolders, kCannotLeave };
    const auto copy = [&] {
        for (int round = 0; round < kRounds; ++round) {
            // Of 60 rounds, 20 leave a stale lock in each copy. The last is round 57, and rounds
            // 58 and 59 take and release normally, so the folder can be empty at the end.
            if (round % 3 == 0) {
                const int helper = exitCodeOfChild([&]() -> int {
                    // _exit runs no destructors, so the lock file stays behind naming a process
                    // that no longer exists.
                    const Lock lock(dir.path());
                    ::_exit(lock.held() ? 0 : 1);  // ends without releasing it
                });
                if (helper != 0) return static_cast<int>(kHelperFailed);
                continue;
            }
            const Lock lock(dir.path());
            if (!lock.held()) return static_cast<int>(kNotHeld);
            // Staying inside as long as a rewrite takes (a flush to disk).
            const int fd = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return static_cast<int>(kTwoHolders);
            const bool flushed = ::write(fd, "in", 2) == 2 && ::fsync(fd) == 0;
            ::close(fd);
            if (!flushed) return static_cast<int>(kCannotLeave);
            // Removed while the lock is still held; the release follows at the end of the round.
            // In the other order the next holder could find the file and report two holders.
            if (::unlink(inside.c_str()) != 0) return static_cast<int>(kCannotLeave);
        }
        return 0;
    };
    EXPECT_EQ(exitCodesOfChildrenAtOnce({copy, copy, copy}), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(storedUnder(dir.path()).empty()) << "the lock or a file of its own stayed behind";
}

// A copy killed between making the lock file and writing its text used to
// leave an empty lock that nobody could judge until it was old: the text is
// now there from the moment the file has its name.
TEST(FolderLock, TheLockIsNeverSeenEmpty) {
    TempFolder dir;
    const auto file = dir / std::string(kLockFile);
    ChildAlongside taker([&](const std::function<void()>& pause) {
        pause();
        for (int i = 0; i < 300; ++i) {
            const Lock lock(dir.path());
            if (!lock.held()) return 1;
            // Holds each lock for at least a millisecond, to give the reader in the parent a
            // chance to open the file.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    });
    // This fatal check comes before the thread starts: returning with an unjoined std::thread
    // would end the whole program.
    ASSERT_TRUE(taker.paused());
    std::atomic<bool> done{false};
    // finish waits for the child to end, so it runs in its own thread while this one keeps looking
    // at the file. The flag is atomic because both threads use it.
    std::thread finisher([&] {
        EXPECT_EQ(taker.finish(), 0);
        done = true;
    });
    int seen = 0;
    int empty = 0;
    while (!done) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        // No file means that the child is between two locks, which is not a look.
        if (fd < 0) continue;
        char first = 0;
        const ::ssize_t n = ::read(fd, &first, 1);
        ::close(fd);
        ++seen;
        // Reading 0 bytes means an empty file. A failed read gives -1 and is not counted as empty.
        if (n == 0) ++empty;
    }
    finisher.join();
    // Without at least one look, the check for no empty ones would pass without having tested
    // anything.
    EXPECT_GT(seen, 0) << "the lock was never caught held";
    EXPECT_EQ(empty, 0) << "of " << seen << " looks";
    EXPECT_TRUE(storedUnder(dir.path()).empty());
}

}  // namespace
}  // namespace motavia::folderlock
