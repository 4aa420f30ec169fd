#include "results/complete_results.h"

#include "catalogue/catalogue.h"
#include "catalogue/name_rules.h"
#include "catalogue/results_files.h"
#include "results/level_chooser.h"

namespace motavia::results {

namespace {
constexpr std::size_t kHeaderLines = 2;   // the results line and an empty line
constexpr std::size_t kLinesPerItem = 4;  // phrase, first answer, expected answer, empty line
}  // namespace

CompleteResults parseCompleteResults(const std::vector<std::string>& lines) {
    CompleteResults results;
    if (lines.empty()) return results;
    results.header = lines.front();
    for (std::size_t i = 0; i < kCompleteRows; ++i) {
        const std::size_t first = kHeaderLines + i * kLinesPerItem;
        if (first >= lines.size()) break;
        const auto line = [&](std::size_t k) {
            return first + k < lines.size() ? lines[first + k] : std::string();
        };
        results.rows.push_back(CompleteRow{line(0), line(1), line(2), first + 2 < lines.size()});
    }
    return results;
}

std::string handedOverCode(const std::filesystem::path& folder) {
    const textfile::Lines read = textfile::readLines(textfile::inFolder(folder, kCompleteResultsHandOver));
    if (read.status != textfile::Status::Ok || read.lines.empty()) return {};
    return read.lines.front();
}

std::optional<std::string> completeResultsTitle(std::string_view code) {
    return catalogue::title(code, catalogue::TitleUse::CompleteResultsWindow);
}

int completeCellPoints(std::string_view code) {
    return code.starts_with("19") || code.starts_with("39") ? 12 : 14;
}

CompleteResultsPage loadCompleteResults(const std::filesystem::path& folder, std::string_view pupil) {
    CompleteResultsPage page;
    page.code = handedOverCode(folder);
    page.title = completeResultsTitle(page.code);
    page.points = completeCellPoints(page.code);
    // The code comes from a file anyone may edit: only a level code is put
    // into a file name, as only a pupil name that may name a file is.
    const auto checked = names::PupilName::of(pupil);
    if (!checked || !catalogue::find(page.code)) return page;
    page.fileName = catalogue::completeResultsFileName(*checked, page.code);
    const textfile::Lines read = textfile::readLines(textfile::inFolder(folder, page.fileName));
    page.status = read.status;
    if (read.status == textfile::Status::Ok) page.results = parseCompleteResults(read.lines);
    return page;
}

}  // namespace motavia::results
