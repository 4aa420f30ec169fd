// Reading a whole file safely: only a plain file, never through a symbolic
// link unless asked, never a pipe or a device left at a file's name (which
// could keep the program waiting for ever), and never a file far larger than
// the caller allows (a damaged or planted one could take all the memory).
// The one reader under the text files and the rule pages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace motavia::platform {

struct PlainFileRead {
    enum class Outcome {
        Read,
        Missing,       // nothing at the name (or a file stands where a folder of the path should be)
        NotPlainFile,  // a link (when links are refused), a folder, a pipe, a device
        TooLarge,      // larger than allowed
        Failed,        // the system refused to open or read it (`error` says why)
    };
    Outcome outcome = Outcome::Read;
    int error = 0;      // the system's errno when Failed
    std::string bytes;  // when Read
};

enum class FollowLinks { No, Yes };

PlainFileRead readPlainFile(const std::filesystem::path& file, std::size_t largest,
                            FollowLinks links = FollowLinks::No);

}  // namespace motavia::platform
