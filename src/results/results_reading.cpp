#include "results/results_reading.h"

#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/results_line.h"
#include "catalogue/text_file.h"
#include "exercise/results_record.h"
#include "platform/text_codec.h"

namespace motavia::results {

namespace {

constexpr std::size_t kFieldStart = resultsline::kLevelFieldStart;

// Appends the lines of `fileBytes` whose level field is `code`, where `code`
// is already in Windows-1252, non-empty and without a blank. One byte is one
// character in Windows-1252, so the field is compared on the bytes as stored
// and only the lines kept are decoded.
void appendLinesOfLevel(std::string_view fileBytes, std::string_view code, std::vector<std::string>& out) {
    const std::size_t least = kFieldStart + code.size();
    textfile::forEachLine(fileBytes, [&](std::string_view line) {
        if (line.size() >= least && line.substr(kFieldStart, code.size()) == code &&
            (line.size() == least || line[least] == ' '))
            out.push_back(codec::cp1252ToUtf8(line));
    });
}

// The code as the files store it; nullopt when no line can carry it as its
// level field (empty, holding a blank, or not writable in Windows-1252).
std::optional<std::string> storedCode(std::string_view code) {
    if (code.empty() || code.find(' ') != std::string_view::npos) return std::nullopt;
    return codec::utf8ToCp1252(code);
}

}  // namespace

bool hasLevel(std::string_view line, std::string_view code) {
    if (code.empty()) return false;
    const auto field = resultsline::levelField(line);
    return field && *field == code;
}

std::vector<std::string> linesOfLevel(std::string_view fileBytes, std::string_view code) {
    std::vector<std::string> lines;
    if (const auto stored = storedCode(code)) appendLinesOfLevel(fileBytes, *stored, lines);
    return lines;
}

ClassListing classListing(std::string_view className, std::string_view code,
                          const std::filesystem::path& folder) {
    ClassListing result;
    std::vector<std::string>& listing = result.lines;
    const auto checkedClass = names::ClassName::of(className);
    if (!checkedClass) return result;
    result.registerFile = registers::pupilRegisterFile(*checkedClass);
    const textfile::Lines registerRead = registers::read(result.registerFile, folder);
    result.registerStatus = registerRead.status;
    const std::vector<std::string>& pupils = registerRead.lines;
    const auto stored = storedCode(code);
    listing.reserve(pupils.size() * 2);
    for (const std::string& pupil : pupils) {
        listing.push_back(pupil);
        // An empty line of a register names nobody, and a name that may not
        // name a file has no file to read.
        const auto checked = names::PupilName::of(pupil);
        if (stored && checked) {
            if (const auto bytes =
                    textfile::readBytes(textfile::inFolder(folder, catalogue::resultsFileName(*checked))))
                appendLinesOfLevel(*bytes, *stored, listing);
        }
        listing.emplace_back();
    }
    return result;
}

PupilText pupilResultsText(std::string_view pupil, const std::filesystem::path& folder) {
    PupilText result;
    const auto checked = names::PupilName::of(pupil);
    if (!checked) return result;
    result.file = catalogue::resultsFileName(*checked);
    const textfile::Read read = textfile::read(textfile::inFolder(folder, result.file));
    result.status = read.status;
    if (read.status == textfile::Status::Ok) result.text = codec::cp1252ToUtf8(read.bytes);
    return result;
}

HeadingCentres headingCentres() {
    // The columns of a line of each code length, found in lines made the way
    // the exercise windows make them.
    constexpr exercise::Date kDate{1, 1, 2000};
    HeadingCentres sum;
    for (const std::string_view code : {std::string_view("1"), std::string_view("12A")}) {
        const std::string line = resultsline::format(code, 100, kDate);
        const std::size_t score = line.find("100", kFieldStart + code.size());
        const std::size_t date = line.find("01/01/2000");
        sum.level += static_cast<double>(kFieldStart) + static_cast<double>(code.size()) / 2;
        sum.score += static_cast<double>(score) + 1.5;
        sum.date += static_cast<double>(date) + 5.0;
    }
    return {sum.level / 2, sum.score / 2, sum.date / 2};
}

}  // namespace motavia::results
