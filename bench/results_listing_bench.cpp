// The results readers. BM_ClassListing makes the listing of one level for a
// class of 30 pupils, each with a results file of 2,000 lines; in the same run
// the same register and files are read with a plain std::ifstream getline
// loop, and the ratio of the two is given as a counter (goal: at most 2).
// BM_PupilResultsReader_Open opens the pupil reader on a results file of
// 100,000 lines and shows it (goal: well under a second).
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_file.h"
#include "class_fixture.h"
#include "exercise/results_record.h"
#include "heap.h"
#include "results/results_reading.h"
#include "results/ui/results_readers.h"
#include "session/ui/session.h"

namespace {

using motavia::bench::BenchFolder;
using motavia::bench::Clock;
using motavia::bench::getlineBaseline;
using motavia::bench::kPupils;
using motavia::bench::secondsSince;
namespace textfile = motavia::textfile;

constexpr int kLinesPerPupil = 2000;
constexpr int kReaderLines = 100'000;

// The codes of both modes, in the order the lines cycle through them.
std::vector<std::string> allCodes() {
    std::vector<std::string> codes;
    for (const motavia::catalogue::Level& level : motavia::catalogue::levels()) {
        codes.emplace_back(level.visible);
        if (!level.erased.empty()) codes.emplace_back(level.erased);
    }
    return codes;
}

// `count` results lines of every level in turn, with varied scores and dates.
std::vector<std::string> resultsLines(int count) {
    const std::vector<std::string> codes = allCodes();
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(motavia::resultsline::format(codes[static_cast<std::size_t>(i) % codes.size()],
                                                     (i * 5) % 105, {1 + i % 28, 1 + i % 12, 2008 + i % 5}));
    return lines;
}

void BM_ClassListing(benchmark::State& state) {
    BenchFolder folder;
    if (motavia::bench::writeClass(resultsLines(kLinesPerPupil)).empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    std::size_t perPupil = 0;
    for (const std::string& l : resultsLines(kLinesPerPupil)) perPupil += motavia::results::hasLevel(l, "1");
    const std::size_t expected = static_cast<std::size_t>(kPupils) * (perPupil + 2);
    motavia::bench::compareWithBaseline(
        state,
        [expected] {
            const std::vector<std::string> listing = motavia::results::classListing("CM1", "1").lines;
            benchmark::DoNotOptimize(listing.data());
            return listing.size() == expected;
        },
        "the listing does not hold every line of level 1");
}

// Zoé of CM1 chosen, as the results reader shows the chosen pupil's file.
void chooseZoe(motavia::ui::Session& session) {
    session.change([](motavia::session::SessionState& s) {
        s.classChosen("CM1");
        s.pupilChosen("Zoé");
    });
}

void BM_PupilResultsReader_Open(benchmark::State& state) {
    BenchFolder folder;
    if (textfile::writeLines("Zoé.txt", resultsLines(kReaderLines)) != textfile::Status::Ok ||
        textfile::writeLines("DEFAUT.txt", {"CM1", "Zoé"}) != textfile::Status::Ok) {
        state.SkipWithError("fixture not written");
        return;
    }
    motavia::ui::Session session;
    chooseZoe(session);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* reader = new motavia::ui::PupilResultsReader(session);
        reader->show();
        QApplication::processEvents();
        const double seconds = secondsSince(start);
        const auto* text = reader->findChild<QPlainTextEdit*>(QStringLiteral("txtRésultats"));
        if (!text || text->document()->blockCount() < kReaderLines) {
            state.SkipWithError("the reader does not show every line");
            delete reader;
            break;
        }
        state.SetIterationTime(seconds);
        delete reader;
    }
}

// The heap left by 50 openings of the pupil's results reader (bench/heap.h),
// on a results file of a year of play.
constexpr int kHeapLines = 1000;

void BM_PupilResultsReader_HeapGrowth(benchmark::State& state) {
    BenchFolder folder;
    if (textfile::writeLines("Zoé.txt", resultsLines(kHeapLines)) != textfile::Status::Ok) {
        state.SkipWithError("fixture not written");
        return;
    }
    motavia::ui::Session session;
    chooseZoe(session);
    motavia::bench::heapGrowth(state, [&] {
        auto* reader = new motavia::ui::PupilResultsReader(session);
        reader->show();
        QApplication::processEvents();
        delete reader;
        return true;
    });
}

}  // namespace

BENCHMARK(BM_ClassListing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PupilResultsReader_Open)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PupilResultsReader_HeapGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);
