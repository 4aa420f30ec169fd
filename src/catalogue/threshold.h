// The threshold file SEUIL.txt: one line, the pass mark in percent, below
// which a series is kept item by item. The start window writes it; the
// exercise windows read it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/text_file.h"

namespace motavia::threshold {

inline constexpr std::string_view kThresholdFile = "SEUIL.txt";

// Rewrites SEUIL.txt with the single line "<value>" (decimal, no sign, no
// blank); a file that already holds exactly that line is not rewritten.
textfile::Status writeThreshold(int value, const std::filesystem::path& folder = {});

// The numeric value of the first line: its leading decimal digits (after any
// blanks); a missing
// file, an empty first line or a line not starting with a digit give 0.
int readThreshold(const std::filesystem::path& folder = {});

// The leading decimal number of a text, as above (values too large to be a
// percentage are clamped to 1000).
int leadingNumber(std::string_view text);

}  // namespace motavia::threshold
