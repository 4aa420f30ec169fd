// Memory the RTF reader takes, counted by the allocations made while it parses a
// generated document of a few megabytes made of short runs whose formats alternate
// (the shape that costs the most per input byte: every few bytes of the file start a
// new run). Goal: the reader's peak allocation stays at or below 4 times the size of
// the file (peak_per_byte <= 4). kept_per_byte is what the finished document holds.
//
// The counting replaces the global operator new and delete of this benchmark program:
// each block's usable size (what the allocator really reserves for it) is added while
// it lives, and the highest total seen is the peak.
#include "platform/rtf_reader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include <malloc.h>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocated(void* block) {
    const std::size_t size = malloc_usable_size(block);
    const std::size_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void noteFreed(void* block) { liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed); }

void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    noteAllocated(block);
    return block;
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    noteFreed(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace {

enum class Spelling {
    Groups,   // {\b a}{\i b}{\b c}...: each run in a group of its own
    Toggles,  // \b a\b0 b\b c\b0 d...: the format switched on and off in place
};

// About `size` bytes of RTF: a font and colour table, then lines of 100 one-letter runs
// whose formats alternate, each line a paragraph, or all of them one paragraph.
std::string alternatingRuns(Spelling spelling, bool paragraphs, std::size_t size) {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
        "{\\colortbl;\\red192\\green0\\blue0;}\\f0\\fs24\n";
    std::size_t run = 0;
    while (rtf.size() < size) {
        const char letter = static_cast<char>('a' + run % 26);
        if (spelling == Spelling::Groups) {
            rtf += run % 2 == 0 ? "{\\b " : "{\\i ";
            rtf += letter;
            rtf += '}';
        } else {
            rtf += run % 2 == 0 ? "\\b " : "\\b0 ";
            rtf += letter;
        }
        ++run;
        if (run % 100 == 0) rtf += paragraphs ? "\\par\n" : "\n";
    }
    rtf += '}';
    return rtf;
}

void BM_RtfParse_Memory(benchmark::State& state, Spelling spelling, bool paragraphs) {
    const std::string input = alternatingRuns(spelling, paragraphs, 4u << 20);
    double peakPerByte = 0.0;
    double keptPerByte = 0.0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load(std::memory_order_relaxed);
        peakBytes.store(before, std::memory_order_relaxed);
        {
            const motavia::rtf::Document document = motavia::rtf::parse(input);
            benchmark::DoNotOptimize(&document);
            const std::size_t kept = liveBytes.load(std::memory_order_relaxed) - before;
            keptPerByte = static_cast<double>(kept) / static_cast<double>(input.size());
        }
        const std::size_t peak = peakBytes.load(std::memory_order_relaxed) - before;
        peakPerByte = static_cast<double>(peak) / static_cast<double>(input.size());
    }
    state.counters["peak_per_byte"] = peakPerByte;
    state.counters["kept_per_byte"] = keptPerByte;
    state.counters["input_MB"] = static_cast<double>(input.size()) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

BENCHMARK_CAPTURE(BM_RtfParse_Memory, groups, Spelling::Groups, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RtfParse_Memory, toggles, Spelling::Toggles, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RtfParse_Memory, one_paragraph, Spelling::Groups, false)->Unit(benchmark::kMillisecond);

}  // namespace
