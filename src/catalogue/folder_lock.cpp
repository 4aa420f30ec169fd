#include "catalogue/folder_lock.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/random_number.h"

namespace motavia::folderlock {

using platform::randomNumber;

namespace {

using Steady = std::chrono::steady_clock;

std::atomic<std::chrono::milliseconds::rep> g_wait{kDefaultWait.count()};

// When this process last released a lock, on the steady clock (0: never).
std::atomic<Steady::rep> g_lastRelease{0};

// A process that takes the lock again right after releasing it first leaves
// this long to a copy that may be waiting for it; without that turn, a copy
// making many changes in a row could keep the lock from another past its wait.
// A waiting copy tries again after a random pause shorter than the turn.
constexpr std::chrono::milliseconds kTurn{5};
constexpr std::chrono::microseconds kShortestPause{200};
constexpr std::chrono::microseconds kLongestPause{2000};
constexpr std::chrono::milliseconds kLookEvery{50};
constexpr std::chrono::milliseconds kConfirmStale{1500};

std::chrono::microseconds pauseLength() {
    const auto spread = static_cast<std::uint64_t>((kLongestPause - kShortestPause).count());
    return kShortestPause + std::chrono::microseconds(static_cast<long long>(randomNumber() % spread));
}

// What this process writes in the lock file; see folder_lock.h.
std::string lockText() {
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::array<char, 32> time{};
    if (!::localtime_r(&now, &local) ||
        std::strftime(time.data(), time.size(), "%Y-%m-%d %H:%M:%S", &local) == 0)
        time[0] = '\0';
    const std::uint64_t token = randomNumber();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tokenText(16, '0');
    for (std::size_t i = 0; i < tokenText.size(); ++i) tokenText[i] = kDigits[(token >> (4 * i)) & 0xF];
    return "host=" + std::string(host.data()) + "\r\npid=" + std::to_string(::getpid()) +
           "\r\ncomputer=" + textfile::thisComputer() + "\r\ntime=" + std::string(time.data()) +
           "\r\ntoken=" + tokenText + "\r\n";
}

// Deletes a file that another computer may be reading at that moment, which a
// share refuses while the file is open there. True when it is gone.
bool unlinkWhenFree(const std::filesystem::path& file) {
    return textfile::remove(file) == textfile::Status::Ok;
}

// The file inside a lock of the folder form (see makeFolder).
constexpr std::string_view kHolderFile = "holder";

// Deletes an empty folder that another computer may be looking into.
bool removeFolderWhenFree(const std::filesystem::path& folder) {
    return textfile::retryWhileBusy(
               folder, [&] { return ::rmdir(folder.c_str()) == 0 || errno == ENOENT ? 0 : -1; }) == 0;
}

// Deletes a lock of either form. A folder is first renamed to a name of its
// own, so that the lock's name is free at once and for good: deleting a
// folder on a share leaves its name "being deleted" for a moment, and the SMB
// client (smbnetfs) drops its connection when it meets such a name.
bool removeLock(const std::filesystem::path& file) {
    struct ::stat st {};
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return unlinkWhenFree(file);
    const std::filesystem::path gone = textfile::temporaryNameFor(file);
    if (textfile::retryWhileBusy(file, [&] { return ::rename(file.c_str(), gone.c_str()); }) != 0)
        return errno == ENOENT;
    unlinkWhenFree(gone / kHolderFile);
    removeFolderWhenFree(gone);
    return true;
}

enum class Made { Yes, Exists, Failed };

// Makes `file` holding `text`, only when nothing has that name yet.
Made makeInPlace(const std::filesystem::path& file, std::string_view text);
Made makeFolder(const std::filesystem::path& file, std::string_view text);

// On a network folder (`network`), the lock is of the folder form. On a local
// one the text is written first, under a temporary name, and the file is put
// at its name by a hard link, which is made only where no file has the name:
// a lock is never seen empty, even when its maker is killed.
Made make(const std::filesystem::path& file, std::string_view text, bool network) {
    if (network) return makeFolder(file, text);
    if (const auto tmp = textfile::writeTemporary(file, text)) {
        const int linked = ::link(tmp->c_str(), file.c_str());
        const int error = errno;
        unlinkWhenFree(*tmp);
        if (linked == 0) return Made::Yes;
        if (error == EEXIST || error == EBUSY || error == ETXTBSY) return Made::Exists;
        // A folder without hard links: the file is made in place.
    }
    return makeInPlace(file, text);
}

// On a network folder the lock is a folder holding the file "holder" with
// the text: the SMB client (smbnetfs) lets two computers that create the same
// file at the same moment both succeed, even when asked to create it only if
// it does not exist, but it makes a folder for one of them only.
Made makeFolder(const std::filesystem::path& file, std::string_view text) {
    if (::mkdir(file.c_str(), 0777) != 0)
        return errno == EEXIST || errno == EBUSY || errno == ETXTBSY ? Made::Exists : Made::Failed;
    const std::filesystem::path holder = file / kHolderFile;
    const int fd = ::open(holder.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && textfile::writeAll(fd, text);
    if (fd < 0 || ::close(fd) != 0 || !written) {
        removeLock(file);
        return Made::Failed;
    }
    return Made::Yes;
}

Made makeInPlace(const std::filesystem::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // On a share, a lock file that its holder is deleting while another
    // computer reads it is still there for a moment ("busy").
    if (fd < 0) return errno == EEXIST || errno == EBUSY || errno == ETXTBSY ? Made::Exists : Made::Failed;
    const bool written = textfile::writeAll(fd, text);
    if (::close(fd) != 0 || !written) {
        unlinkWhenFree(file);
        return Made::Failed;
    }
    return Made::Yes;
}

// A lock file as found at one look.
struct Seen {
    enum class Kind { Gone, Strange, File } kind = Kind::Gone;  // Strange: not a plain file
    std::string text;
    long long pid = 0;
    std::string computer;
    std::chrono::system_clock::time_point modified;
};

Seen look(const std::filesystem::path& lockName) {
    Seen seen;
    // A lock of the folder form is read through its holder file; a folder
    // whose holder is not written yet reads as an empty lock of the folder's
    // time. The folder itself is never opened: on a share, a folder that
    // another computer has open cannot be deleted, and the SMB client
    // (smbnetfs) drops its connection when it meets a folder being deleted.
    struct ::stat named {};
    if (::lstat(lockName.c_str(), &named) != 0) {
        // Gone; or, on a share, being deleted by its holder at this moment
        // (looked at again soon); or nothing can be told about it.
        const bool passing =
            (errno == EBUSY || errno == ETXTBSY || errno == EACCES) && textfile::onNetworkFolder(lockName);
        seen.kind = errno == ENOENT || passing ? Seen::Kind::Gone : Seen::Kind::Strange;
        return seen;
    }
    if (!S_ISDIR(named.st_mode) && !S_ISREG(named.st_mode)) {
        seen.kind = Seen::Kind::Strange;  // a link, a device…
        return seen;
    }
    const std::filesystem::path file = S_ISDIR(named.st_mode) ? lockName / kHolderFile : lockName;
    struct ::stat st = named;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // The text and the time come from the same file, even if the name
        // changes hands meanwhile.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            std::array<char, 4096> buffer{};
            const ::ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n > 0) seen.text.assign(buffer.data(), static_cast<std::size_t>(n));
        } else {
            st = named;
        }
        ::close(fd);
    } else if (!S_ISDIR(named.st_mode)) {
        // The file went meanwhile (or is being deleted): looked at again soon.
        seen.kind = Seen::Kind::Gone;
        return seen;
    }
    // A folder without its holder (not written yet, or being deleted): a
    // lock without text yet, of the folder's time.
    seen.kind = Seen::Kind::File;
    seen.modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    for (const auto& line : textfile::splitLines(seen.text)) {
        const std::string_view entry = line;
        if (entry.starts_with("pid=")) {
            const std::string_view number = entry.substr(4);
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), seen.pid);
            if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) seen.pid = 0;
        } else if (entry.starts_with("computer=")) {
            seen.computer = std::string(entry.substr(9));
        }
    }
    return seen;
}

// The clock of the folder's files, read once when first needed, then moved on
// with this computer's steady clock.
class FolderClock {
public:
    explicit FolderClock(const std::filesystem::path& folder) : m_folder(folder) {}

    std::chrono::system_clock::duration age(std::chrono::system_clock::time_point stamped) {
        if (!m_read) {
            m_then = textfile::folderNow(m_folder);
            m_steadyThen = Steady::now();
            m_read = true;
        }
        return m_then - stamped +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(Steady::now() - m_steadyThen);
    }

private:
    std::filesystem::path m_folder;
    bool m_read = false;
    std::chrono::system_clock::time_point m_then;
    Steady::time_point m_steadyThen;
};

// Left by a program that was killed: its process is gone from this computer,
// or no holder could have kept it this long. A file still being written
// (empty) or not understood is judged by its age alone.
bool stale(const Seen& seen, FolderClock& clock) {
    return textfile::deadOnThisComputer(seen.computer, seen.pid) || clock.age(seen.modified) > kStaleAfter;
}

// Removes the stale lock file, taking turns with any other copy that found it
// stale at the same time: the turn is the break file, made only if none
// exists. Without turns, a copy could remove the lock that another copy has
// just taken in place of the stale one. Returns true when the lock's name is
// free now.
bool removeStale(const std::filesystem::path& lockFile, std::string_view text, bool network,
                 FolderClock& clock) {
    std::filesystem::path breaker = lockFile;
    breaker += ".break";
    switch (make(breaker, text, network)) {
        case Made::Failed: return false;
        case Made::Exists: {
            // Another copy is removing it; or it was killed doing so, and its
            // break file is removed in turn when stale.
            const Seen other = look(breaker);
            if (other.kind == Seen::Kind::File && stale(other, clock)) removeLock(breaker);
            return false;
        }
        case Made::Yes: break;
    }
    // Look again, now that no other copy can remove it: one may have done so,
    // and taken the folder, since this copy's first look.
    const Seen again = look(lockFile);
    bool free = again.kind == Seen::Kind::Gone;
    if (again.kind == Seen::Kind::File && stale(again, clock)) free = removeLock(lockFile);
    removeLock(breaker);
    return free;
}

}  // namespace

std::chrono::milliseconds waitLimit() { return std::chrono::milliseconds(g_wait.load()); }

std::chrono::milliseconds setWaitLimit(std::chrono::milliseconds wait) {
    return std::chrono::milliseconds(g_wait.exchange(wait.count()));
}

Lock::Lock(const std::filesystem::path& folder)
    : m_file(textfile::inFolder(folder, kLockFile)), m_content(lockText()) {
    const auto sinceRelease = Steady::now() - Steady::time_point(Steady::duration(g_lastRelease.load()));
    if (sinceRelease < kTurn) std::this_thread::sleep_for(kTurn - sinceRelease);

    const auto deadline = Steady::now() + waitLimit();
    FolderClock clock(folder);
    // True once decided: held, or no lock file can be made.
    // Which form the lock takes, and how a stale one is judged: see below.
    const bool network = textfile::onNetworkFolder(m_file);
    const auto tryToTake = [&] {
        switch (make(m_file, m_content, network)) {
            case Made::Yes: m_status = textfile::Status::Ok; return true;
            case Made::Failed: m_status = textfile::Status::WriteError; return true;
            case Made::Exists: return false;
        }
        return false;
    };
    // A waiting copy reads the lock file at most every kLookEvery: on a share,
    // a holder cannot delete its lock while another computer has it open.
    //
    // On a network folder, what this computer is shown of a file another
    // computer keeps making anew may be what it was shown a moment ago (the
    // client keeps the text and the times it read for a while): a lock taken
    // a moment ago may show the time of an old one. There a lock is judged
    // stale only after the same text has been seen for kConfirmStale in a row,
    // which no live holder's lock lasts.
    auto nextLook = Steady::now();
    std::optional<std::string> watched;  // the text seen in a row since `watchedSince`
    Steady::time_point watchedSince;
    for (;;) {
        if (tryToTake()) return;
        if (Steady::now() >= nextLook) {
            nextLook = Steady::now() + kLookEvery;
            const Seen seen = look(m_file);
            if (seen.kind == Seen::Kind::Strange) {
                m_status = textfile::Status::WriteError;
                return;
            }
            if (!watched || *watched != seen.text) {
                watched = seen.text;
                watchedSince = Steady::now();
            }
            const bool confirmed = !network || Steady::now() - watchedSince >= kConfirmStale;
            const bool free =
                seen.kind == Seen::Kind::Gone ||
                (confirmed && stale(seen, clock) && removeStale(m_file, m_content, network, clock));
            if (free && tryToTake()) return;
        }
        if (Steady::now() >= deadline) {
            m_status = textfile::Status::Locked;
            return;
        }
        std::this_thread::sleep_for(pauseLength());
    }
}

Lock::~Lock() {
    if (!held()) return;
    // Deleted only while it is still this holder's: a holder stopped for
    // longer than kStaleAfter may have seen its lock taken over by another copy.
    const Seen seen = look(m_file);
    if (seen.kind == Seen::Kind::File && seen.text == m_content) removeLock(m_file);
    g_lastRelease = Steady::now().time_since_epoch().count();
}

}  // namespace motavia::folderlock
