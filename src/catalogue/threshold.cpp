#include "catalogue/threshold.h"

namespace motavia::threshold {

textfile::Status writeThreshold(int value, const std::filesystem::path& folder) {
    const auto file = textfile::inFolder(folder, kThresholdFile);
    const std::string line = std::to_string(value);
    // Every start writes 90: a file that already holds exactly that line is
    // left as it is, which spares the start-up a rewrite and its flushes.
    if (textfile::readBytes(file) == line + "\r\n") return textfile::Status::Ok;
    return textfile::writeLines(file, {line});
}

int leadingNumber(std::string_view text) {
    int value = 0;
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    for (char c : text.substr(start)) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 1000) return 1000;
    }
    return value;
}

int readThreshold(const std::filesystem::path& folder) {
    const auto read = textfile::readLines(textfile::inFolder(folder, kThresholdFile));
    if (read.lines.empty()) return 0;
    return leadingNumber(read.lines.front());
}

}  // namespace motavia::threshold
