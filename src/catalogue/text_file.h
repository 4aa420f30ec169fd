// Plain text files of the working folder: Windows-1252 bytes on disk, UTF-8
// strings in memory, lines ended by carriage return + line feed.
//
// Reading keeps every line exactly as stored (nothing is trimmed). Whole-file
// rewrites go through a temporary file in the same folder that is renamed
// over the old one, so a crash or a full disk never leaves half a file.
#pragma once

#include <filesystem>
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

// A file name of the working folder (UTF-8) as a path.
std::filesystem::path pathOf(std::string_view utf8Name);

// A file of `folder` by its UTF-8 name; an empty folder is the current directory.
std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view utf8Name);

struct Lines {
    Status status = Status::Ok;
    std::vector<std::string> lines;  // UTF-8
};

// Reads a whole file into UTF-8 lines (Missing gives no lines).
Lines readLines(const std::filesystem::path& file);

// Reads raw bytes; nullopt when missing or unreadable.
std::optional<std::string> readBytes(const std::filesystem::path& file);

// Rewrites a whole file: every line followed by CR LF, through a temporary
// file and a rename. On any failure the old file is left untouched.
Status writeLines(const std::filesystem::path& file, const std::vector<std::string>& utf8Lines);

// Writes raw bytes the same way (temporary file, then rename).
Status writeBytes(const std::filesystem::path& file, std::string_view bytes);

// Appends one line followed by CR LF, creating the file when needed.
Status appendLine(const std::filesystem::path& file, std::string_view utf8Line);

bool exists(const std::filesystem::path& file);

// Deletes a file; a file that is already missing is not an error.
Status remove(const std::filesystem::path& file);

}  // namespace motavia::textfile
