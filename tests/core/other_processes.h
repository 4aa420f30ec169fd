// Helpers for the tests of files that several processes share: running part
// of a test in another process (as another user, under other limits, as a
// second copy of the program working at the same time), and what a folder holds.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/folder_lock.h"
#include "catalogue/text_file.h"

namespace motavia::textfile {

// Statuses by name in the tests' messages.
inline void PrintTo(Status status, std::ostream* out) {
    switch (status) {
        case Status::Ok: *out << "Ok"; return;
        case Status::Missing: *out << "Missing"; return;
        case Status::ReadError: *out << "ReadError"; return;
        case Status::WriteError: *out << "WriteError"; return;
        case Status::NotEncodable: *out << "NotEncodable"; return;
        case Status::NotPlainFile: *out << "NotPlainFile"; return;
        case Status::Locked: *out << "Locked"; return;
    }
    *out << "Status " << static_cast<int>(status);
}

}  // namespace motavia::textfile

namespace motavia::testing {

inline constexpr ::uid_t kUnprivileged = 65534;  // "nobody"
inline constexpr int kCannotDropPrivileges = 100;

inline bool runningAsRoot() { return ::geteuid() == 0; }

inline int code(textfile::Status status) { return static_cast<int>(status); }

// Every entry under `folder`, sub-folders included, with the bytes of each
// file and the target of each symbolic link: what is stored there.
inline std::map<std::string, std::string> storedUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> stored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        auto& what = stored[entry.path().lexically_relative(folder).string()];
        if (entry.is_symlink())
            what = "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
        else if (entry.is_directory())
            what = "<folder>";
        else if (!entry.is_regular_file())
            what = "<neither file nor folder>";
        else
            what = textfile::readBytes(entry.path()).value_or("<unreadable>");
    }
    return stored;
}

// Runs `work` in a child process, so that what it changes about the process
// (its user, its limits) stays there, and returns the child's exit code; -1
// when the child did not end normally.
inline int exitCodeOfChild(const std::function<int()>& work) {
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
inline int codeAsUnprivilegedUser(const std::function<textfile::Status()>& work) {
    return exitCodeOfChild([&] {
        if (runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kUnprivileged, kUnprivileged, kUnprivileged) != 0 ||
             ::setresuid(kUnprivileged, kUnprivileged, kUnprivileged) != 0))
            return kCannotDropPrivileges;
        return code(work());
    });
}

// Runs each of `works` in a child process of its own, all starting together
// once every child exists, and returns their exit codes in order (-1 for a
// child that did not end normally).
inline std::vector<int> exitCodesOfChildrenAtOnce(const std::vector<std::function<int()>>& works) {
    int gun[2];
    if (::pipe(gun) != 0) return std::vector<int>(works.size(), -1);
    std::vector<::pid_t> children;
    for (const auto& work : works) {
        const ::pid_t child = ::fork();
        if (child == 0) {
            ::close(gun[1]);
            char ignored = 0;
            while (::read(gun[0], &ignored, 1) > 0) {
            }  // the end of the pipe is the start
            ::_exit(work());
        }
        children.push_back(child);
    }
    ::close(gun[0]);
    ::close(gun[1]);
    std::vector<int> codes;
    for (const ::pid_t child : children) {
        int result = 0;
        codes.push_back(child > 0 && ::waitpid(child, &result, 0) == child && WIFEXITED(result)
                            ? WEXITSTATUS(result)
                            : -1);
    }
    return codes;
}

// A child process working alongside the test: `work` runs in it and calls
// the `pause` it is given where it must wait for the test. The constructor
// returns once the child has got there (or has ended); finish() lets it go on
// and returns its exit code.
class ChildAlongside {
public:
    explicit ChildAlongside(const std::function<int(const std::function<void()>& pause)>& work) {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ::_exit(work([&] {
                char signal = 'p';
                char ignored = 0;
                if (::write(ready[1], &signal, 1) == 1)
                    while (::read(go[0], &ignored, 1) > 0) {
                    }
            }));
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char signal = 0;
        m_paused = m_child > 0 && ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
    }
    ~ChildAlongside() { finish(); }
    ChildAlongside(const ChildAlongside&) = delete;
    ChildAlongside& operator=(const ChildAlongside&) = delete;

    bool paused() const { return m_paused; }

    int finish() {
        if (m_go >= 0) ::close(m_go);
        m_go = -1;
        if (m_child <= 0) return m_code;
        int result = 0;
        m_code = ::waitpid(m_child, &result, 0) == m_child && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        m_child = 0;
        return m_code;
    }

private:
    ::pid_t m_child = -1;
    int m_go = -1;
    bool m_paused = false;
    int m_code = -1;
};

// A number that no process of this computer has: that of a child process
// that has ended and been waited for.
inline ::pid_t goneProcess() {
    const ::pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int ignored = 0;
    ::waitpid(child, &ignored, 0);
    return child;
}

// Shortens the wait for the folder lock while it lives.
class ShortLockWait {
public:
    explicit ShortLockWait(std::chrono::milliseconds wait) : m_before(folderlock::setWaitLimit(wait)) {}
    ~ShortLockWait() { folderlock::setWaitLimit(m_before); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;

private:
    std::chrono::milliseconds m_before;
};

}  // namespace motavia::testing
