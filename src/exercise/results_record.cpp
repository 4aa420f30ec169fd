/*
 * Stores a finished series and chooses the feedback that follows it. The results line is formatted
 * once, then appended to the pupil's file and reused as the heading of the complete results. The
 * append comes first; if it fails, the complete-results file is left alone. The cleaning of typed
 * answers keeps each one on a single line, as the complete results need.
 */
#include "exercise/results_record.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "catalogue/folder_lock.h"
#include "catalogue/results_files.h"
#include "platform/text_codec.h"

namespace motavia::exercise {

Date today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts months from 0 and tm_year counts years from 1900, so 4 and 124 mean May 2024.
    return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

std::vector<std::string> completeResultsLines(std::string_view header,
                                              const std::array<CompleteEntry, kSeriesLength>& entries) {
    std::vector<std::string> lines{std::string(header), ""};
    for (const CompleteEntry& e : entries) {
        lines.push_back(e.phrase);
        lines.push_back(e.firstAnswer);
        lines.push_back(e.expected);
        lines.emplace_back();
    }
    return lines;
}

Recording recordSeries(const names::PupilName& pupil, std::string_view code, int score, int threshold,
                       const std::array<CompleteEntry, kSeriesLength>& entries, const Date& date,
                       const std::filesystem::path& folder) {
    Recording recording;
    const std::string line = resultsline::format(code, score, date);
    const auto file = textfile::inFolder(folder, catalogue::resultsFileName(pupil));
    {
        // On a network folder the computers take turns through the folder's
        // lock, so that a line cut off on a full disk is never another's. A
        // lock that cannot be had (a full disk, a copy killed while holding
        // it) does not cost the pupil the series: the line is written anyway.
        std::optional<folderlock::Lock> turn;
        // The lock lasts for the append alone: it is released at the end of this block, before the
        // complete-results file is written or removed.
        if (textfile::onNetworkFolder(file)) turn.emplace(folder);
        recording.status = textfile::appendLine(file, line);
    }
    if (recording.status != textfile::Status::Ok) {
        recording.outcome = Recording::Outcome::ResultsNotWritten;
        return recording;
    }
    const auto complete = textfile::inFolder(folder, catalogue::completeResultsFileName(pupil, code));
    textfile::Status status = textfile::Status::Ok;
    // A score equal to the threshold counts as reached: with a threshold of 70, a score of 65
    // writes the file and 70 removes the one an earlier series left.
    if (score < threshold) {
        status = textfile::writeLines(complete, completeResultsLines(line, entries));
        recording.completeKept = status == textfile::Status::Ok;
    } else {
        status = textfile::remove(complete);
    }
    if (status != textfile::Status::Ok) {
        recording.outcome = Recording::Outcome::CompleteNotWritten;
        recording.status = status;
    }
    return recording;
}

std::optional<std::string> storableAnswer(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(typed[i]);
        if (byte == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;  // CR LF is one line break
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so this test cannot
        // break an accented letter.
        out.push_back(byte < 0x20 || byte == 0x7F ? ' ' : typed[i]);
    }
    // The conversion serves as a test; the text returned stays in UTF-8.
    if (!codec::utf8ToCp1252(out)) return std::nullopt;
    return out;
}

bool earnsBravo(int score) { return score > 89; }

Feedback feedbackFor(int score) { return earnsBravo(score) ? Feedback::Bravo : Feedback::End; }

FeedbackAction feedbackAction(Feedback feedback, int tick) {
    const int lastShowingTick = feedback == Feedback::Bravo ? 3 : 2;
    return tick >= 1 && tick <= lastShowingTick ? FeedbackAction::Show : FeedbackAction::Close;
}

}  // namespace motavia::exercise
