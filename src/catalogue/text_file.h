// Plain text files of the working folder: Windows-1252 bytes on disk, UTF-8
// strings in memory, lines ended by carriage return + line feed.
//
// Reading keeps every line exactly as stored (nothing is trimmed). Whole-file
// rewrites go through a temporary file in the same folder that is renamed
// over the old one, so a crash or a full disk never leaves half a file.
//
// The working folder may be shared by several computers, each running the
// program: temporary files carry the process and the computer that made them,
// and times are taken from the folder's own clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"

namespace motavia::textfile {

enum class Status {
    Ok,
    Missing,       // the file does not exist
    ReadError,     // it exists but could not be read
    WriteError,    // the folder or the file could not be written
    NotEncodable,  // the text holds a character Windows-1252 cannot store
    NotPlainFile,  // a link, or something else than a plain file, stands at the name: left alone
    Locked,        // another copy of the program kept the working folder locked for too long
};

// The files' Windows-1252 to and from UTF-8 (see platform/text_codec.h), named
// here too for code that builds or checks the bytes of a file.
using codec::cp1252ToUtf8;
using codec::utf8ToCp1252;

// Splits raw file bytes into lines. A line ends at CR LF (a lone LF is also
// taken as a line end, for files edited elsewhere); a last line without its
// end reads the same as with it; an empty line is an empty entry; zero bytes
// give no lines. Lines are returned undecoded.
std::vector<std::string> splitLines(std::string_view bytes);

// The same walk without copies: calls `line(text)` with each line of `bytes`
// (undecoded, its end left out), in order. For long files read once.
template <typename Line>
void forEachLine(std::string_view bytes, Line&& line) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) lf = bytes.size();
        std::size_t end = lf;
        // A carriage return is part of the line end only just before a line feed.
        if (lf < bytes.size() && end > start && bytes[end - 1] == '\r') --end;
        line(bytes.substr(start, end - start));
        start = lf + 1;
    }
}

// A file name of the working folder (UTF-8) as a path.
std::filesystem::path pathOf(std::string_view utf8Name);

// A file of `folder` by its UTF-8 name; an empty folder is the current directory.
std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view utf8Name);

struct Lines {
    Status status = Status::Ok;
    std::vector<std::string> lines;  // UTF-8
};

// No file the program writes comes near this size (a pupil's results of a
// whole school life are a few megabytes): a larger one is damaged or planted,
// and reads as a ReadError instead of taking all the memory there is.
inline constexpr std::size_t kLargestFile = 32u << 20;

// Whether a symbolic link at a file's name is followed. The files of the
// working folder are never read through one (Refuse): a link could show a
// file from anywhere on the computer, or copy it into a shared folder. Only
// the program's own installed files are read through links (Follow).
enum class Links { Refuse, Follow };

// A whole file's raw bytes. Missing only when nothing stands at the name;
// NotPlainFile for a symbolic link (when refused), a folder, a pipe or a
// device; anything else that cannot be read (no permission, an input error,
// a file larger than kLargestFile) is a ReadError. No bytes unless Ok.
struct Read {
    Status status = Status::Ok;
    std::string bytes;
};
Read read(const std::filesystem::path& file, Links links = Links::Refuse);

// The same as UTF-8 lines (no lines unless Ok).
Lines readLines(const std::filesystem::path& file, Links links = Links::Refuse);

// The same as raw bytes; nullopt for any failure.
std::optional<std::string> readBytes(const std::filesystem::path& file, Links links = Links::Refuse);

// True for the statuses of a file that is there but cannot be read.
inline bool unreadable(Status status) {
    return status == Status::ReadError || status == Status::NotPlainFile;
}

// Rewrites a whole file: every line followed by CR LF, through a temporary
// file and a rename; the folder is then flushed so that a power cut keeps the
// new file. On any failure the old file is left untouched, and so is a file
// that its owner made read-only, and a link or anything else than a plain
// file at the name (NotPlainFile). Several processes may rewrite the same file
// at once: each one's file replaces the other's whole.
Status writeLines(const std::filesystem::path& file, const std::vector<std::string>& utf8Lines);

// Writes raw bytes the same way (temporary file, then rename).
Status writeBytes(const std::filesystem::path& file, std::string_view bytes);

// The steps of a whole-file rewrite that make it survive a power cut, in the
// order they must come: the bytes written to the temporary file, that file
// flushed to disk, renamed over the old name, then the folder's list of names
// flushed. A test sets an observer to see them (nullptr, the default, for
// none); it is called after each step the system accepted.
enum class DurableStep { Write, SyncFile, Rename, SyncFolder };
using DurableStepObserver = void (*)(DurableStep step, const std::filesystem::path& file);
void setDurableStepObserver(DurableStepObserver observer);

// Writes a new file whole, only if no file has its name: the bytes go to a
// temporary file that is then put in place without replacing anything, so a
// file that another computer or the user put there meanwhile is never
// overwritten (AlreadyThere; it is left as it is). Failed leaves nothing behind.
enum class NewFile { Written, AlreadyThere, Failed };
NewFile writeNewFile(const std::filesystem::path& file, std::string_view bytes);

// The same in steps, for many new files at once with one flush to disk
// instead of one a file: write each one's temporary file, flush them all
// (flushTemporaries), put each in place (placeNew), flush the folder once
// (flushFolderOf). A temporary that is not put in place must be deleted.
std::optional<std::filesystem::path> writeTemporary(const std::filesystem::path& file,
                                                    std::string_view bytes);
void flushTemporaries(const std::vector<std::filesystem::path>& temporaries);
NewFile placeNew(const std::filesystem::path& temporary, const std::filesystem::path& file);
void flushFolderOf(const std::filesystem::path& file);

// Appends one line followed by CR LF, creating the file when needed. Only to a
// plain file: a symbolic link (even one to nowhere), a device or a pipe gives
// NotPlainFile and nothing is written anywhere. A file with a second name (a
// hard link, as backups make) first gets a copy of its own under this name, so
// the other name is left as it was. Processes of one computer appending to a
// file take turns (a lock on the file, which the system drops when a process
// ends); on a network folder the caller takes the folder's lock instead. When
// the line cannot be written whole (a full disk), what was written of it is
// cut off again, never anything another process wrote, and WriteError is
// returned.
Status appendLine(const std::filesystem::path& file, std::string_view utf8Line);

bool exists(const std::filesystem::path& file);

// Deletes a file; a file that is already missing is not an error.
Status remove(const std::filesystem::path& file);

// This computer as the names of temporary files and the folder lock record
// it: 8 lowercase hexadecimal digits, the same for every process that shares
// this computer's process numbers while it runs, different on another
// computer (and after a restart, when the old process numbers mean nothing).
std::string thisComputer();

// True when `computer` is this computer and no process `pid` runs on it: a
// file made by that process is left over. False whenever it cannot be told.
bool deadOnThisComputer(std::string_view computer, long long pid);

// The time on the clock that stamps the files of `folder` ("" = the current
// directory), read from an empty file made there for the purpose: on a shared
// folder that is the file server's clock, which this computer's may not match.
// This computer's clock when the folder cannot hold a file.
std::chrono::system_clock::time_point folderNow(const std::filesystem::path& folder);

// The name of a new temporary file beside `file`:
// "<file>.motavia-<process>-<computer>-<random>.tmp", with this process's
// number, thisComputer() and 8 random hexadecimal digits.
std::filesystem::path temporaryNameFor(const std::filesystem::path& file);

// A rewrite keeps its temporary file for milliseconds; one older than this
// was left by a program killed in the middle of a rewrite.
inline constexpr std::chrono::minutes kTemporaryLifetime{10};

// Deletes the temporary files of `folder` ("" = the current directory) that no
// live rewrite can still own: older than kTemporaryLifetime on the folder's
// clock, or made by a process of this computer that is gone (another
// computer's processes cannot be seen from here, so age alone decides for
// them). Only plain files whose names have exactly the shape of
// temporaryNameFor(), or of the older "<file>.motavia-<process>-<count>.tmp"
// (which age alone decides), are touched. Returns how many were deleted.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

// Runs `call` (a system call on `file`: 0 on success, -1 and errno on
// failure) again while it fails because another computer has the file open
// on a network folder: a share refuses to delete or rename over such a file
// for as long as it is open there (a sharing violation, seen as EBUSY or
// ETXTBSY, and as EACCES on network folders). Pauses grow from 1 ms; after
// kBusyWait in all, the last failure is returned with its errno.
inline constexpr std::chrono::milliseconds kBusyWait{2000};
int retryWhileBusy(const std::filesystem::path& file, const std::function<int()>& call);

// True when `file`'s folder is served over the network or by a FUSE client
// (SMB, NFS, smbnetfs…), where other computers may hold files open.
bool onNetworkFolder(const std::filesystem::path& file);

// True when `folder` ("" = the current directory) takes names that differ
// only in case for one file, as Windows and Samba shares and USB sticks do:
// found by making a file there and looking for it under its name in upper
// case. A folder where no file can be made counts as ignoring case when it is
// a network folder.
bool ignoresCase(const std::filesystem::path& folder);

// Writes all of `bytes` to an open file descriptor, going on after partial
// writes and interrupted calls; false on any error.
bool writeAll(int fd, std::string_view bytes);

}  // namespace motavia::textfile
