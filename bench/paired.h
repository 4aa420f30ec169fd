// Timing a subject against a baseline so that the ratio holds on a busy
// machine: both run in every iteration of one benchmark, in turn, each timed
// in CPU time of this process, and the ratio reported is the median of the
// rounds' ratios, with the lowest and the highest.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace motavia::bench {

// CPU time used by this process so far (every thread), in seconds. Another
// program's load makes the wall time of a round swing; this much less.
inline double cpuSeconds() {
    ::timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `baseline` and `subject` once in every iteration, the baseline first
// in even rounds and second in odd ones (so that neither always finds what the
// other left in the caches), and times each in CPU time. The iteration's time
// is the subject's (register the benchmark with UseManualTime). Counters:
// "<baselineName>_ms", the baseline's mean; "ratio", the median of the rounds'
// subject / baseline ratios; "ratio_min" and "ratio_max". `subject` returns
// false when what it made is wrong (`wrong` says why); `tidy` runs after each
// subject, untimed (to empty a cache before the next round, say).
inline void pairedRounds(
    benchmark::State& state, std::string_view baselineName, const std::function<void()>& baseline,
    const std::function<bool()>& subject, const char* wrong = "wrong result",
    const std::function<void()>& tidy = [] {}) {
    std::vector<double> ratios;
    double baselineTotal = 0.0;
    const auto timed = [](const auto& work) {
        const double start = cpuSeconds();
        const auto result = work();
        return std::pair{cpuSeconds() - start, result};
    };
    const auto runBaseline = [&] {
        return timed([&] {
                   baseline();
                   return true;
               })
            .first;
    };
    for (auto _ : state) {
        const bool baselineFirst = ratios.size() % 2 == 0;
        double base = baselineFirst ? runBaseline() : 0.0;
        const auto [seconds, right] = timed(subject);
        tidy();
        if (!baselineFirst) base = runBaseline();
        if (!right) {
            state.SkipWithError(wrong);
            return;
        }
        state.SetIterationTime(seconds);
        baselineTotal += base;
        if (base > 0.0) ratios.push_back(seconds / base);
    }
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t middle = ratios.size() / 2;
    const double median = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2.0;
    state.counters[std::string(baselineName) + "_ms"] =
        baselineTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = median;
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}

}  // namespace motavia::bench
