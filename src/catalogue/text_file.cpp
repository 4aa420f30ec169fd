#include "catalogue/text_file.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <system_error>

#include <unistd.h>

namespace motavia::textfile {

namespace {

bool writable(const std::filesystem::path& file) { return ::access(file.c_str(), W_OK) == 0; }

bool flushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
    return ::fsync(fileno(f)) == 0;
}

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
    return std::fopen(file.c_str(), mode);
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    const auto pid = static_cast<unsigned long>(::getpid());
    std::filesystem::path tmp = file;
    tmp +=
        std::filesystem::path(".motavia-" + std::to_string(pid) + "-" + std::to_string(counter++) + ".tmp");
    return tmp;
}

}  // namespace

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && bytes[end - 1] == '\r') --end;
        lines.emplace_back(bytes.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

std::filesystem::path pathOf(std::string_view utf8Name) {
    return std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view utf8Name) {
    return folder.empty() ? pathOf(utf8Name) : folder / pathOf(utf8Name);
}

std::optional<std::string> readBytes(const std::filesystem::path& file) {
    std::FILE* f = openFile(file, "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    std::array<char, 65536> buffer{};
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        bytes.append(buffer.data(), n);
        if (n < buffer.size()) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

Lines readLines(const std::filesystem::path& file) {
    Lines result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        result.status = Status::Missing;
        return result;
    }
    const auto bytes = readBytes(file);
    if (!bytes) {
        result.status = Status::ReadError;
        return result;
    }
    for (auto& raw : splitLines(*bytes)) result.lines.push_back(cp1252ToUtf8(raw));
    return result;
}

Status writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    // A file the user made read-only stays protected, even though renaming
    // over it would be allowed by the folder.
    if (existed && !writable(file)) return Status::WriteError;

    const std::filesystem::path tmp = temporaryNameFor(file);
    std::FILE* f = openFile(tmp, "wb");
    if (!f) return Status::WriteError;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && flushToDisk(f);
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::filesystem::remove(tmp, ec);
        return Status::WriteError;
    }
    if (existed) {
        const auto perms = std::filesystem::status(file, ec).permissions();
        if (!ec) std::filesystem::permissions(tmp, perms, ec);
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return Status::WriteError;
    }
    return Status::Ok;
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
    std::FILE* f = openFile(file, "ab");
    if (!f) return Status::WriteError;
    const bool written =
        std::fwrite(encoded->data(), 1, encoded->size(), f) == encoded->size() && flushToDisk(f);
    const bool closed = std::fclose(f) == 0;
    return written && closed ? Status::Ok : Status::WriteError;
}

bool exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

Status remove(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ec ? Status::WriteError : Status::Ok;
}

}  // namespace motavia::textfile
