// One "computer" of the shared-folder test: makes changes through the
// program's own core in a working folder (a mount of the share), or checks
// what the share's real folder holds afterwards.
//
//   share_probe registers FOLDER PREFIX COUNT      adds PREFIX1..PREFIXn to CLASSES.txt, one update each
//   share_probe series FOLDER PUPIL COUNT          records COUNT series of PUPIL (scores rising to 100),
//                                                  writing and deleting its complete results
//   share_probe hold FOLDER                        takes the folder lock, says "held", keeps it for a minute
//   share_probe patient FOLDER PREFIX COUNT        adds names, trying each again until it goes in (at most
//                                                  the stale delay and 20 s): another computer was killed
//                                                  holding the lock
//   share_probe check-registers FOLDER COUNT PREFIX...   every name there once, nothing else in the folder
//   share_probe check-series FOLDER COUNT PUPIL...       every line there, whole and in order
//   share_probe case FOLDER                        the folder takes "Zoé" and "ZOÉ" for one file, the
//                                                  program finds so, and refuses "ZOÉ" in a second class
//
// Each run prints one line of figures; a check exits 1 and says what is wrong.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/folder_lock.h"
#include "catalogue/name_rules.h"
#include "catalogue/registers.h"
#include "catalogue/results_files.h"
#include "catalogue/text_file.h"
#include "exercise/results_record.h"

namespace {

using namespace motavia;
namespace fs = std::filesystem;

constexpr int kThreshold = 50;
const exercise::Date kDate{14, 12, 2026};

// The score of the i-th of `count` series: rising to 100, the first half
// below the threshold (their complete results are written), the others above
// (their complete results are deleted).
int scoreOf(int i, int count) { return i * 100 / count; }

int addNames(const fs::path& folder, const std::string& prefix, int count) {
    int added = 0;
    int refused = 0;
    int unchanged = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        const registers::Update u = registers::update(
            registers::kClassRegister, [&name](std::vector<std::string>& lines) { lines.push_back(name); },
            folder);
        if (u.status != textfile::Status::Ok)
            ++refused;
        else if (u.written)
            ++added;
        else
            ++unchanged;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("registers %s: added=%d refused=%d unchanged=%d seconds=%.2f\n", prefix.c_str(), added,
                refused, unchanged, seconds);
    return 0;
}

int holdLock(const fs::path& folder) {
    const folderlock::Lock lock(folder);
    if (!lock.held()) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}

int addPatiently(const fs::path& folder, const std::string& prefix, int count) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + folderlock::kStaleAfter + std::chrono::seconds(20);
    double firstIn = -1;
    int added = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        for (;;) {
            const registers::Update u = registers::update(
                registers::kClassRegister,
                [&name](std::vector<std::string>& lines) { lines.push_back(name); }, folder);
            if (u.status == textfile::Status::Ok) break;
            if (Clock::now() > deadline) {
                std::printf("patient %s: %s still refused (status %d)\n", prefix.c_str(), name.c_str(),
                            static_cast<int>(u.status));
                return 1;
            }
        }
        if (firstIn < 0) firstIn = std::chrono::duration<double>(Clock::now() - start).count();
        ++added;
    }
    std::printf("patient %s: added=%d first-after=%.1fs\n", prefix.c_str(), added, firstIn);
    return 0;
}

int recordSeries(const fs::path& folder, const std::string& pupil, int count) {
    std::array<exercise::CompleteEntry, exercise::kSeriesLength> entries{};
    int failed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= count; ++i) {
        const int score = scoreOf(i, count);
        const exercise::Recording r = exercise::recordSeries(*names::PupilName::of(pupil), "1", score,
                                                             kThreshold, entries, kDate, folder);
        if (r.outcome != exercise::Recording::Outcome::Recorded) {
            ++failed;
            std::printf("series %s: score %d not recorded (status %d)\n", pupil.c_str(), score,
                        static_cast<int>(r.status));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("series %s: recorded=%d failed=%d seconds=%.2f\n", pupil.c_str(), count - failed, failed,
                seconds);
    return failed == 0 ? 0 : 1;
}

// Every file of the folder besides `expected`: temporaries, locks, strays.
int strays(const fs::path& folder, const std::set<std::string>& expected) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (expected.contains(name)) continue;
        std::printf("left behind: %s\n", name.c_str());
        ++found;
    }
    return found;
}

int checkRegisters(const fs::path& folder, int count, const std::vector<std::string>& prefixes) {
    const textfile::Lines read = registers::read(registers::kClassRegister, folder);
    std::multiset<std::string> names(read.lines.begin(), read.lines.end());
    int missing = 0;
    int doubled = 0;
    for (const std::string& prefix : prefixes)
        for (int i = 1; i <= count; ++i) {
            const std::size_t n = names.count(prefix + std::to_string(i));
            if (n == 0) ++missing;
            if (n > 1) ++doubled;
        }
    const std::size_t expected = prefixes.size() * static_cast<std::size_t>(count);
    const int others = strays(folder, {std::string(registers::kClassRegister)});
    std::printf("check registers: kept=%zu/%zu missing=%d doubled=%d left-behind=%d\n",
                names.size() - static_cast<std::size_t>(doubled), expected, missing, doubled, others);
    return missing == 0 && doubled == 0 && names.size() == expected && others == 0 ? 0 : 1;
}

int checkSeries(const fs::path& folder, int count, const std::vector<std::string>& pupils) {
    int wrong = 0;
    std::set<std::string> expectedFiles;
    for (const std::string& pupil : pupils) {
        const std::string file = catalogue::resultsFileName(*names::PupilName::of(pupil));
        expectedFiles.insert(file);
        const auto bytes = textfile::readBytes(folder / file);
        std::string want;
        for (int i = 1; i <= count; ++i) want += resultsline::format("1", scoreOf(i, count), kDate) + "\r\n";
        if (!bytes || *bytes != want) {
            ++wrong;
            std::printf("%s: %zu bytes, %zu expected; lines differ\n", file.c_str(),
                        bytes ? bytes->size() : 0, want.size());
        }
        // The last series scored at or above the threshold: no complete results remain.
        if (textfile::exists(folder /
                             catalogue::completeResultsFileName(*names::PupilName::of(pupil), "1"))) {
            ++wrong;
            std::printf("%s: complete results left\n", pupil.c_str());
        }
    }
    const int others = strays(folder, expectedFiles);
    std::printf("check series: pupils=%zu wrong=%d left-behind=%d\n", pupils.size(), wrong, others);
    return wrong == 0 && others == 0 ? 0 : 1;
}

// On a folder that ignores case, "Zoé.txt" and "ZOÉ.txt" are one file: the
// program must find so, and refuse "ZOÉ" in another class than Zoé's.
int checkCase(const fs::path& folder) {
    const bool ignores = textfile::ignoresCase(folder);
    textfile::writeLines(folder / "CLASSES.txt", {"CM1", "CE1"});
    textfile::writeLines(folder / "ELEVESCM1.txt", {"Zoé"});
    textfile::appendLine(folder / textfile::pathOf(catalogue::resultsFileName(*names::PupilName::of("Zoé"))),
                         "un");
    textfile::appendLine(folder / textfile::pathOf(catalogue::resultsFileName(*names::PupilName::of("ZOÉ"))),
                         "deux");
    const auto lines =
        textfile::readLines(folder /
                            textfile::pathOf(catalogue::resultsFileName(*names::PupilName::of("Zoé"))))
            .lines;
    const bool oneFile = lines == std::vector<std::string>{"un", "deux"};
    const auto sharing = registers::sharingResultsFile(registers::allPupils(folder), "CE1", "ZOÉ", ignores);
    const bool refused = sharing == std::vector<registers::ClassPupil>{{"CM1", "Zoé"}};
    std::printf("check case: ignores-case=%d one-file=%d refused=%d\n", ignores, oneFile, refused);
    return ignores && oneFile && refused ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "registers")
        return addNames(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() >= 2 && args[0] == "hold") return holdLock(args[1]);
    if (args.size() >= 4 && args[0] == "patient")
        return addPatiently(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() >= 4 && args[0] == "series")
        return recordSeries(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() >= 4 && args[0] == "check-registers")
        return checkRegisters(args[1], std::atoi(args[2].c_str()), {args.begin() + 3, args.end()});
    if (args.size() >= 4 && args[0] == "check-series")
        return checkSeries(args[1], std::atoi(args[2].c_str()), {args.begin() + 3, args.end()});
    if (args.size() >= 2 && args[0] == "case") return checkCase(args[1]);
    std::fprintf(stderr, "usage: see the head of share_probe.cpp\n");
    return 2;
}
