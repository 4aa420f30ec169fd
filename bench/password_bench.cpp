// How long the teacher waits after typing the password: one check of a line
// stored by the program (Argon2id with its own limits). The goal is a check
// well under 0.5 s, slow enough to make guessing costly but never a wait.
// The time is also given as a ratio to one plain BLAKE2b hash of the same
// password, measured in the same run, so that results from different machines
// can be compared.
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "pupils/password.h"

namespace {

constexpr std::string_view kPassword = "Tableau noir 2";

// Seconds per plain hash of the password, averaged over many hashes.
double plainHashSeconds() {
    constexpr int kHashes = 100'000;
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kHashes; ++i) {
        crypto_generichash(digest.data(), digest.size(),
                           reinterpret_cast<const unsigned char*>(kPassword.data()), kPassword.size(),
                           nullptr, 0);
        benchmark::DoNotOptimize(digest);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kHashes;
}

void BM_Password_Check(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("motavia-bench-password-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    if (motavia::pupils::storePassword(kPassword, folder) != motavia::textfile::Status::Ok) {
        state.SkipWithError("password not stored");
        std::filesystem::remove_all(folder);
        return;
    }
    const motavia::pupils::PasswordSetting setting = motavia::pupils::readPasswordSetting(folder);
    const double baseline = plainHashSeconds();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(motavia::pupils::checkPassword(kPassword, setting));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const double perCheck = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["plain_hash_us"] = baseline * 1e6;
    state.counters["ratio_to_plain_hash"] = perCheck / baseline;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Password_Check)->Unit(benchmark::kMillisecond)->UseRealTime();
