#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/file_descriptor.h"

namespace motavia::platform {

namespace {

PlainFileRead failed(PlainFileRead::Outcome outcome, int error = 0) {
    PlainFileRead read;
    read.outcome = outcome;
    read.error = error;
    return read;
}

PlainFileRead failedWith(int error) {
    if (error == ENOENT || error == ENOTDIR) return failed(PlainFileRead::Outcome::Missing, error);
    if (error == ELOOP) return failed(PlainFileRead::Outcome::NotPlainFile, error);
    return failed(PlainFileRead::Outcome::Failed, error);
}

}  // namespace

PlainFileRead readPlainFile(const std::filesystem::path& file, std::size_t largest, FollowLinks links) {
    const int follow = links == FollowLinks::Yes ? 0 : O_NOFOLLOW;
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | follow));
    if (!fd.valid()) return failedWith(errno);
    struct ::stat st {};
    if (::fstat(fd.get(), &st) != 0) return failedWith(errno);
    if (!S_ISREG(st.st_mode)) return failed(PlainFileRead::Outcome::NotPlainFile);
    if (static_cast<std::uintmax_t>(st.st_size) > largest) return failed(PlainFileRead::Outcome::TooLarge);
    // One spare byte, so that the read that finds the end needs no second
    // buffer; a file that grows meanwhile (or says it is empty, as the files
    // of /proc do) makes the buffer grow, up to the same bound.
    PlainFileRead read;
    std::string& bytes = read.bytes;
    bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > largest) return failed(PlainFileRead::Outcome::TooLarge);
            bytes.resize(std::max<std::size_t>(bytes.size() * 2, 4096));
        }
        const ::ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failedWith(errno);
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > largest) return failed(PlainFileRead::Outcome::TooLarge);
    bytes.resize(have);
    return read;
}

}  // namespace motavia::platform
