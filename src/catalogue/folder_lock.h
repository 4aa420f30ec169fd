// The lock of a working folder: MOTAVIA.lock, which one process at a time
// holds while it reads a shared file, changes it and writes it back, so that
// two copies of the program on one shared folder never lose each other's
// changes.
//
// On a local folder the lock is a file, put in place with its text already
// written (a hard link from a temporary file, made only where no file has the
// name). On a network folder it is a folder holding the file "holder" with the
// text: the SMB client lets two computers that create the same file at the
// same moment both succeed, but makes a folder for one of them only (see
// docs/ARCHITECTURE.md). Releasing it deletes it (a folder is first renamed to
// a name of its own). The text holds who made it, one "key=value" line each:
//   host=<host name>  pid=<process>  computer=<textfile::thisComputer()>
//   time=<local time>  token=<random, tells this holder from any other>
// A holder keeps it for the few milliseconds of a rewrite, so a lock whose
// process is gone from this computer, or that is older than kStaleAfter on
// the folder's clock, was left by a program that was killed: it is taken
// over (on a network folder only after the same text was seen for a while).
// Copies that find the same stale lock at once take turns to remove it
// (through MOTAVIA.lock.break, made the same way), so that none of them
// removes the lock another has taken meanwhile.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/text_file.h"

namespace motavia::folderlock {

inline constexpr std::string_view kLockFile = "MOTAVIA.lock";

inline constexpr std::chrono::seconds kStaleAfter{30};

// How long taking the lock waits for another copy that holds it, for the whole
// process. Tests shorten it; setWaitLimit returns the limit it replaces.
inline constexpr std::chrono::milliseconds kDefaultWait{3000};
std::chrono::milliseconds waitLimit();
std::chrono::milliseconds setWaitLimit(std::chrono::milliseconds wait);

class Lock {
public:
    // Takes the lock of `folder` ("" = the current directory), waiting at most
    // waitLimit() for another holder to release it.
    explicit Lock(const std::filesystem::path& folder);
    // Releases the lock when held.
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Ok when held; Locked when another copy held it for the whole wait;
    // WriteError when no lock file can be made in the folder (it is protected,
    // or something else than a plain file stands at the lock's name).
    textfile::Status status() const { return m_status; }
    bool held() const { return m_status == textfile::Status::Ok; }

private:
    std::filesystem::path m_file;
    std::string m_content;  // what this holder wrote in the file
    textfile::Status m_status = textfile::Status::Locked;
};

}  // namespace motavia::folderlock
