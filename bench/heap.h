// The heap a window leaves behind: opened and closed again and again, as a
// pupil or a teacher does on a classroom computer all day, it should not make
// the program grow.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>

namespace motavia::bench {

// Runs `openAndClose` 50 times and gives, as the counter "heap_growth_kb",
// the heap in use after the 50th against after the first (malloc's own
// figure). Goal: at most 1 MB. `openAndClose` returns false when the window
// could not be made.
inline void heapGrowth(benchmark::State& state, const std::function<bool()>& openAndClose) {
    constexpr int kOpenings = 50;
    double growth = 0.0;
    for (auto _ : state) {
        if (!openAndClose()) {
            state.SkipWithError("the window could not be opened");
            return;
        }
        const auto first = ::mallinfo2().uordblks;
        for (int i = 1; i < kOpenings; ++i) openAndClose();
        growth = static_cast<double>(::mallinfo2().uordblks) - static_cast<double>(first);
    }
    state.counters["heap_growth_kb"] = growth / 1024.0;
}

}  // namespace motavia::bench
