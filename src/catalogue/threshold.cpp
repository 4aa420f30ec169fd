#include "catalogue/threshold.h"

namespace motavia::threshold {

textfile::Status writeThreshold(int value, const std::filesystem::path& folder) {
    return textfile::writeLines(textfile::inFolder(folder, kThresholdFile), {std::to_string(value)});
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
