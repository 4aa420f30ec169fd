#include "catalogue/text_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/plain_file.h"
#include "platform/random_number.h"

namespace motavia::textfile {

using platform::Descriptor;
using platform::fnv1a;
using platform::randomNumber;

namespace {

constexpr std::string_view kTemporaryMark = ".motavia-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kHexDigits = 8;

// A file's bytes through the plain-file reader (platform/plain_file.h),
// capped at kLargestFile.
platform::PlainFileRead readAll(const std::filesystem::path& file, Links links) {
    return platform::readPlainFile(
        file, kLargestFile, links == Links::Follow ? platform::FollowLinks::Yes : platform::FollowLinks::No);
}

// Makes a new temporary file beside `file`, under a name no file has (so no
// other process's temporary is ever taken over); its descriptor, or -1.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& tmp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        tmp = temporaryNameFor(file);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The kind of file system that holds `file`'s folder (statfs's f_type);
// nullopt when it cannot be told.
constexpr unsigned long kFuseMagic = 0x65735546UL;

std::optional<unsigned long> fileSystemOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    struct ::statfs fs {};
    if (::statfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return std::nullopt;
    return static_cast<unsigned long>(fs.f_type);
}

// True for the file systems of network folders.
bool networkKind(std::optional<unsigned long> kind) {
    switch (kind.value_or(0)) {
        case kFuseMagic:    // FUSE (smbnetfs, sshfs…)
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x517BUL:      // SMB
        case 0x6969UL:      // NFS
            return true;
        default: return false;
    }
}

std::string hex(std::uint64_t value, std::size_t digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
    return text;
}

bool isHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return !text.empty();
}

bool isDecimal(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

std::chrono::system_clock::time_point modified(const struct ::stat& st) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

std::atomic<DurableStepObserver> g_durableStepObserver{nullptr};

// Tells the observer, if any, that `step` was done for `file`; gives `done`.
bool observed(DurableStep step, const std::filesystem::path& file, bool done = true) {
    if (done)
        if (const DurableStepObserver observer = g_durableStepObserver.load()) observer(step, file);
    return done;
}

// Flushes a folder's list of names to disk, so that a file renamed into it
// survives a power cut. Some network folders cannot do it; the rename has
// been made anyway, so that is no failure.
void flushFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid() && ::fsync(fd.get()) == 0) observed(DurableStep::SyncFolder, file);
}

// Locks the whole of an open file for writing until it is closed. The lock
// belongs to the open file, so the system drops it when the process ends,
// killed or not: none is ever left behind. Waits at most kBusyWait for
// another holder; false when it could not be had (the file system has no
// locks, or the holder kept it), and the caller goes on without it.
bool lockForWriting(int fd) {
    struct ::flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + kBusyWait;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
}

// Writes `bytes` at the file's position, counting in `done` what was written
// even when the write fails on the way (a full disk).
bool writeCounted(int fd, std::string_view bytes, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ::ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes back the `done` bytes of a line that could not be written whole, so
// that the next line is not glued to them: only while they are still the
// last bytes of the file, since another writer's bytes are never cut off. A
// file this append made and left empty is deleted again.
void cutBack(int fd, std::size_t done, bool created, const std::filesystem::path& file) {
    const ::off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct ::stat now {};
    if (end < 0 || ::fstat(fd, &now) != 0 || now.st_size != end) return;
    const ::off_t mine = end - static_cast<::off_t>(done);
    if (mine < 0) return;
    if (created && mine == 0) {
        ::unlink(file.c_str());
    } else if (done > 0 && ::ftruncate(fd, mine) == 0) {
        ::fsync(fd);
    }
}

// Gives `file` (the file `st`, which has other names too) a copy of its own:
// its bytes are rewritten under its name (writeBytes: a new file put in place
// by a rename, which leaves the other names on the old bytes).
bool giveCopyOfItsOwn(const struct ::stat& st, const std::filesystem::path& file) {
    const platform::PlainFileRead bytes = readAll(file, Links::Refuse);
    struct ::stat read {};
    if (bytes.outcome != platform::PlainFileRead::Outcome::Read || ::lstat(file.c_str(), &read) != 0 ||
        read.st_ino != st.st_ino || read.st_dev != st.st_dev)
        return false;
    return writeBytes(file, bytes.bytes) == Status::Ok;
}

// The parts of a temporary file's name after "<file>.motavia-" and before
// ".tmp": "<process>-<computer>-<random>", or in older names "<process>-<count>".
struct TemporaryName {
    long long pid = 0;
    std::string computer;  // empty in older names
};

std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0 || !name.ends_with(kTemporaryEnd)) return std::nullopt;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    rest.remove_suffix(kTemporaryEnd.size());

    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t dash = rest.find('-');
        parts.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }

    TemporaryName parsed;
    if (!isDecimal(parts[0])) return std::nullopt;
    const auto number = std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), parsed.pid);
    if (number.ec != std::errc()) parsed.pid = 0;  // too long a number: no process of this computer
    if (parts.size() == 2 && isDecimal(parts[1])) return parsed;
    if (parts.size() == 3 && parts[1].size() == kHexDigits && isHex(parts[1]) &&
        parts[2].size() == kHexDigits && isHex(parts[2])) {
        parsed.computer = std::string(parts[1]);
        return parsed;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::filesystem::path pathOf(std::string_view utf8Name) {
    return std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view utf8Name) {
    return folder.empty() ? pathOf(utf8Name) : folder / pathOf(utf8Name);
}

Read read(const std::filesystem::path& file, Links links) {
    platform::PlainFileRead plain = readAll(file, links);
    Read result;
    using Outcome = platform::PlainFileRead::Outcome;
    switch (plain.outcome) {
        case Outcome::Read: result.bytes = std::move(plain.bytes); break;
        case Outcome::Missing: result.status = Status::Missing; break;
        case Outcome::NotPlainFile: result.status = Status::NotPlainFile; break;
        case Outcome::TooLarge:
        case Outcome::Failed: result.status = Status::ReadError; break;
    }
    return result;
}

std::optional<std::string> readBytes(const std::filesystem::path& file, Links links) {
    Read bytes = read(file, links);
    if (bytes.status != Status::Ok) return std::nullopt;
    return std::move(bytes.bytes);
}

Lines readLines(const std::filesystem::path& file, Links links) {
    Lines result;
    const Read bytes = read(file, links);
    result.status = bytes.status;
    if (bytes.status != Status::Ok) return result;
    // Each line is decoded straight into its own string.
    result.lines.reserve(static_cast<std::size_t>(std::count(bytes.bytes.begin(), bytes.bytes.end(), '\n')) +
                         1);
    forEachLine(bytes.bytes,
                [&result](std::string_view line) { result.lines.push_back(cp1252ToUtf8(line)); });
    return result;
}

Status writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    // One look at the file being replaced: its permissions go to the new file,
    // and a file the user made read-only stays protected, even though renaming
    // over it would be allowed by the folder. Another process may delete or
    // replace it at any moment; a file that is gone by the time of a look is
    // simply a new file, never a reason to fail.
    // A link or anything else than a plain file at the name is left alone,
    // as the readers leave it.
    struct ::stat old {};
    bool existed = ::lstat(file.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return Status::WriteError;
    if (existed && !S_ISREG(old.st_mode)) return Status::NotPlainFile;
    if (existed && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno != ENOENT) return Status::WriteError;
        existed = false;
    }

    std::filesystem::path tmp;
    Descriptor fd(createTemporary(file, tmp));
    if (!fd.valid()) return Status::WriteError;
    if (existed) ::fchmod(fd.get(), old.st_mode & 07777);
    const bool written = observed(DurableStep::Write, file, writeAll(fd.get(), bytes)) &&
                         observed(DurableStep::SyncFile, file, ::fsync(fd.get()) == 0);
    const bool closed = fd.close();
    if (!written || !closed ||
        !observed(DurableStep::Rename, file,
                  retryWhileBusy(file, [&] { return ::rename(tmp.c_str(), file.c_str()); }) == 0)) {
        ::unlink(tmp.c_str());
        return Status::WriteError;
    }
    flushFolder(file);
    return Status::Ok;
}

void setDurableStepObserver(DurableStepObserver observer) { g_durableStepObserver.store(observer); }

std::optional<std::filesystem::path> writeTemporary(const std::filesystem::path& file,
                                                    std::string_view bytes) {
    std::filesystem::path tmp;
    Descriptor fd(createTemporary(file, tmp));
    if (!fd.valid()) return std::nullopt;
    const bool written = writeAll(fd.get(), bytes);
    if (!fd.close() || !written) {
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    return tmp;
}

void flushTemporaries(const std::vector<std::filesystem::path>& temporaries) {
    if (temporaries.empty()) return;
    // Many files: one flush of the whole file system where it can be done;
    // else (and for one file) one flush a file.
    if (temporaries.size() > 1) {
        const std::filesystem::path parent = temporaries.front().parent_path();
        Descriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid() && ::syncfs(folder.get()) == 0) return;
    }
    for (const auto& tmp : temporaries) {
        Descriptor fd(::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.valid()) ::fsync(fd.get());
    }
}

NewFile placeNew(const std::filesystem::path& tmp, const std::filesystem::path& file) {
    // A hard link is made only where no name exists, on every file system
    // that has links; the temporary name is then dropped. Where links are not
    // supported (some network folders), a rename that refuses to replace.
    NewFile result = NewFile::Failed;
    if (::link(tmp.c_str(), file.c_str()) == 0) {
        result = NewFile::Written;
    } else if (errno == EEXIST) {
        result = NewFile::AlreadyThere;
    } else if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) {
        result = NewFile::Written;
    } else if (errno == EEXIST) {
        result = NewFile::AlreadyThere;
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // Neither is supported: look, then rename. Two computers that both
        // find the name free here write the same shipped bytes.
        struct ::stat st {};
        if (::lstat(file.c_str(), &st) == 0)
            result = NewFile::AlreadyThere;
        else if (errno == ENOENT && ::rename(tmp.c_str(), file.c_str()) == 0)
            result = NewFile::Written;
    }
    ::unlink(tmp.c_str());
    return result;
}

void flushFolderOf(const std::filesystem::path& file) { flushFolder(file); }

NewFile writeNewFile(const std::filesystem::path& file, std::string_view bytes) {
    const auto tmp = writeTemporary(file, bytes);
    if (!tmp) return NewFile::Failed;
    flushTemporaries({*tmp});
    const NewFile result = placeNew(*tmp, file);
    if (result == NewFile::Written) flushFolder(file);
    return result;
}

Status writeLines(const std::filesystem::path& file, const std::vector<std::string>& utf8Lines) {
    std::string bytes;
    for (const auto& line : utf8Lines) {
        const auto encoded = utf8ToCp1252(line);
        if (!encoded) return Status::NotEncodable;
        bytes += *encoded;
        bytes += "\r\n";
    }
    return writeBytes(file, bytes);
}

Status appendLine(const std::filesystem::path& file, std::string_view utf8Line) {
    auto encoded = utf8ToCp1252(utf8Line);
    if (!encoded) return Status::NotEncodable;
    *encoded += "\r\n";

    // Links are not followed (O_NOFOLLOW: a symbolic link, even one to
    // nowhere, fails to open), and pipes do not make the program wait for a
    // reader (O_NONBLOCK). A new file is made only when none is there, so
    // that a failed first line can take it away again.
    //
    // Appending is left to the system (O_APPEND), except in folders served by
    // a FUSE client: the SMB one (smbnetfs) cannot open for appending and
    // drops its connection to the server when asked to. There the line is
    // written at the end found on opening.
    const auto kind = fileSystemOf(file);
    const bool fuse = kind == kFuseMagic;
    const bool network = networkKind(kind);
    const int kAppend = O_WRONLY | (fuse ? 0 : O_APPEND) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool created = false;
        Descriptor fd(::open(file.c_str(), kAppend));
        if (!fd.valid() && errno == ENOENT) {
            fd.reset(::open(file.c_str(), kAppend | O_CREAT | O_EXCL, 0666));
            created = fd.valid();
            if (!fd.valid() && errno == EEXIST) fd.reset(::open(file.c_str(), kAppend));
        }
        if (!fd.valid())
            return errno == ELOOP || errno == ENXIO || errno == EISDIR ? Status::NotPlainFile
                                                                       : Status::WriteError;
        struct ::stat st {};
        if (::fstat(fd.get(), &st) != 0) return Status::WriteError;
        if (!S_ISREG(st.st_mode)) return Status::NotPlainFile;

        // Two processes of this computer appending to one file take turns, so
        // that a failed line is cut off before the next one is written. On a
        // network folder the folder's lock does that (a lock on the file
        // there would stop the other computers from reading it meanwhile).
        if (!network) lockForWriting(fd.get());
        // While this waited, the name may have been given to another file (a
        // copy made for a file with two names, or the file deleted): the line
        // goes to the file that has the name now.
        struct ::stat named {};
        if (::lstat(file.c_str(), &named) != 0 || named.st_dev != st.st_dev || named.st_ino != st.st_ino)
            continue;
        if (::fstat(fd.get(), &st) != 0) return Status::WriteError;
        // A file with another name too (a backup made with hard links) first
        // gets a copy of its own under this name, so that the other name
        // keeps what it held and never gets this program's lines.
        if (st.st_nlink > 1) {
            if (!giveCopyOfItsOwn(st, file)) return Status::WriteError;
            continue;
        }

        // The end of the file: where O_APPEND writes anyway, and where the
        // line goes where the file could not be opened for appending.
        if (::lseek(fd.get(), 0, SEEK_END) < 0) return Status::WriteError;
        std::size_t done = 0;
        const bool written = writeCounted(fd.get(), *encoded, done) && ::fsync(fd.get()) == 0;
        if (!written) cutBack(fd.get(), done, created, file);
        const bool closed = fd.close();
        return written && closed ? Status::Ok : Status::WriteError;
    }
    return Status::WriteError;
}

bool exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

Status remove(const std::filesystem::path& file) {
    const int result = retryWhileBusy(file, [&] {
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) return 0;
        // A folder at the name is deleted too when empty, as before.
        if (errno == EISDIR || errno == EPERM) return ::rmdir(file.c_str()) == 0 || errno == ENOENT ? 0 : -1;
        return -1;
    });
    return result == 0 ? Status::Ok : Status::WriteError;
}

int retryWhileBusy(const std::filesystem::path& file, const std::function<int()>& call) {
    const auto deadline = std::chrono::steady_clock::now() + kBusyWait;
    std::chrono::milliseconds pause{1};
    std::optional<bool> network;
    for (;;) {
        const int result = call();
        if (result == 0) return 0;
        const int error = errno;
        bool busy = error == EBUSY || error == ETXTBSY;
        if (error == EACCES) {
            if (!network) network = onNetworkFolder(file);
            busy = *network;
        }
        if (!busy || std::chrono::steady_clock::now() >= deadline) {
            errno = error;
            return result;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(64));
    }
}

bool onNetworkFolder(const std::filesystem::path& file) { return networkKind(fileSystemOf(file)); }

bool ignoresCase(const std::filesystem::path& folder) {
    const std::filesystem::path probe = temporaryNameFor(inFolder(folder, "motavia-case"));
    Descriptor fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return onNetworkFolder(probe);
    fd.close();
    std::string upper = probe.filename().string();
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The probe's name holds random letters: a file found under that name in
    // upper case is the probe itself. (Its inode cannot tell: a FUSE client
    // may number each name it is asked for on its own.)
    struct ::stat asUpper {};
    const bool same = ::lstat((probe.parent_path() / upper).c_str(), &asUpper) == 0;
    textfile::remove(probe);
    return same;
}
std::string thisComputer() {
    // The identity of this boot of this computer, and of the space of process
    // numbers this process lives in (a container has its own): together they
    // tell whose process numbers a name holds.
    static const std::string boot = readBytes("/proc/sys/kernel/random/boot_id", Links::Follow).value_or("");
    std::array<char, 128> space{};
    const ::ssize_t n = ::readlink("/proc/self/ns/pid", space.data(), space.size());
    if (boot.empty() || n <= 0) {
        // Nothing tells this computer from another: a mark of this process
        // alone, which no other process will take for its own computer.
        static const std::string alone = hex(randomNumber(), kHexDigits);
        return alone;
    }
    return hex(fnv1a(boot + std::string(space.data(), static_cast<std::size_t>(n))), kHexDigits);
}

bool deadOnThisComputer(std::string_view computer, long long pid) {
    if (pid <= 0 || pid > std::numeric_limits<::pid_t>::max() || computer != thisComputer()) return false;
    return ::kill(static_cast<::pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::chrono::system_clock::time_point folderNow(const std::filesystem::path& folder) {
    const std::filesystem::path probe = temporaryNameFor(inFolder(folder, "MOTAVIA"));
    Descriptor fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return std::chrono::system_clock::now();
    struct ::stat st {};
    const bool stamped = ::fstat(fd.get(), &st) == 0;
    fd.close();
    textfile::remove(probe);
    return stamped ? modified(st) : std::chrono::system_clock::now();
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + thisComputer() + "-" +
           hex(randomNumber(), kHexDigits) + std::string(kTemporaryEnd);
    return tmp;
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code ec;
    std::filesystem::directory_iterator entries(where, ec);
    if (ec) return 0;
    // The folder's clock is read only when there is a temporary to judge: it
    // costs a file made and removed, and most starts find none.
    std::optional<std::chrono::system_clock::time_point> folderTime;
    std::size_t removed = 0;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = entries->path();
        const auto name = parseTemporaryName(path.filename().string());
        if (!name) continue;
        struct ::stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!folderTime) folderTime = folderNow(folder);
        const auto now = *folderTime;
        // A rewrite keeps its temporary for milliseconds; another computer's
        // live processes cannot be seen from here, so age decides for them.
        const bool old = now - modified(st) >= kTemporaryLifetime;
        if ((old || deadOnThisComputer(name->computer, name->pid)) && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    return writeCounted(fd, bytes, done);
}

}  // namespace motavia::textfile
