// How long the teacher waits after typing the password: one check of a line
// stored by the program (Argon2id with its own limits). The goal is a check
// well under 0.5 s, slow enough to make guessing costly but never a wait.
// The time is also given as a ratio to 10,000 plain BLAKE2b hashes of the same
// password, in interleaved rounds (bench/paired.h), so that results from
// different machines can be compared.
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "paired.h"
#include "pupils/password.h"

namespace {

constexpr std::string_view kPassword = "Tableau noir 2";

constexpr int kHashes = 10'000;

// The baseline: 10,000 plain hashes of the password.
void plainHashes() {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    for (int i = 0; i < kHashes; ++i) {
        crypto_generichash(digest.data(), digest.size(),
                           reinterpret_cast<const unsigned char*>(kPassword.data()), kPassword.size(),
                           nullptr, 0);
        benchmark::DoNotOptimize(digest);
    }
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
    motavia::bench::pairedRounds(state, "plain_hashes_10000", plainHashes,
                                 [&] { return motavia::pupils::checkPassword(kPassword, setting); });
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Password_Check)->Unit(benchmark::kMillisecond)->UseManualTime();
