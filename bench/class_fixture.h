// A class of 30 pupils with their results files, in a temporary working
// folder, for the benchmarks of the teacher's results; and what a plain
// reader of the same bytes does, the baseline they are measured against.
#pragma once

#include "paired.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/text_file.h"

namespace motavia::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kPupils = 30;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A working folder made current for the benchmark's run.
class BenchFolder {
public:
    BenchFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~BenchFolder() { QDir::setCurrent(m_previous); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// The class "CM1" in the current folder: its register and 30 pupils, each
// with `lines` as results file. The names carry accents, as French names do.
// Returns the pupils, or nothing when a file could not be written.
inline std::vector<std::string> writeClass(const std::vector<std::string>& lines) {
    std::vector<std::string> pupils;
    for (int i = 0; i < kPupils; ++i) pupils.push_back("Élève " + std::to_string(i + 1));
    bool written = textfile::writeLines("ELEVESCM1.txt", pupils) == textfile::Status::Ok;
    for (const std::string& pupil : pupils)
        written =
            written && textfile::writeLines(textfile::pathOf(pupil + ".txt"), lines) == textfile::Status::Ok;
    return written ? pupils : std::vector<std::string>{};
}

// What a plain reader of the same bytes does: the register line by line, then
// each pupil's file line by line.
inline std::size_t getlineBaseline() {
    std::size_t total = 0;
    std::ifstream registerFile("ELEVESCM1.txt", std::ios::binary);
    std::vector<std::string> names;
    for (std::string name; std::getline(registerFile, name);) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        names.push_back(name);
    }
    for (const std::string& name : names) {
        std::ifstream results(textfile::pathOf(textfile::cp1252ToUtf8(name) + ".txt"), std::ios::binary);
        for (std::string l; std::getline(results, l);) total += l.size();
    }
    return total;
}

// Runs `measured` (which returns false when its result is wrong; `wrong` then
// says why) and the baseline in interleaved rounds in the current folder
// (see paired.h: CPU time, the median of the rounds' ratios as "ratio");
// `tidy` runs after each measured run, untimed.
inline void compareWithBaseline(
    benchmark::State& state, const std::function<bool()>& measured, const char* wrong,
    const std::function<void()>& tidy = [] {}) {
    pairedRounds(
        state, "getline", [] { benchmark::DoNotOptimize(getlineBaseline()); }, measured, wrong, tidy);
}

}  // namespace motavia::bench
