// Start-up time: from the moment the process is made to the end of the first
// paint of its window, for the program (its start window, frmDébut) and for a
// bare main window with a menu bar, measured alternately in the same run and
// given as a ratio. Both run offscreen, in a temporary working folder seeded
// with the shipped content, with the first-paint probe preloaded: it writes
// the window's name once the first paint pass is over and ends the process.
// The processor time (user + system) of each process up to that moment is
// given too.
//
//   motavia_startup_bench [--rounds N] [--warmup N]
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 30'000;

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
};

struct Target {
    const char* label;
    std::string path;
    std::string window;  // objectName of the window expected to be painted first
    std::vector<Sample> samples;
};

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// The current environment with the offscreen platform and the probe.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    std::string preload = MOTAVIA_FIRST_PAINT_PROBE;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("MOTAVIA_DIR=")) continue;
        if (entry.starts_with("LD_PRELOAD=")) {
            preload += ':' + entry.substr(std::strlen("LD_PRELOAD="));
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" MOTAVIA_BENCH_SCREEN);
    env.push_back("LD_PRELOAD=" + preload);
    return env;
}

// Runs the program once in `folder` until the probe reports its first paint.
std::optional<Sample> runOnce(const Target& target, const fs::path& folder, char* const* env,
                              std::string& error) {
    int channel[2];
    if (pipe(channel) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // The child: the probe's line on the pipe, the toolkit's chatter to
        // /dev/null.
        dup2(channel[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        close(channel[0]);
        close(channel[1]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        char* const argv[] = {const_cast<char*>(target.path.c_str()), nullptr};
        execve(target.path.c_str(), argv, env);
        _exit(127);
    }
    close(channel[1]);

    std::string line;
    std::optional<Clock::time_point> painted;
    for (;;) {
        pollfd watch{channel[0], POLLIN, 0};
        if (poll(&watch, 1, kTimeoutMs) <= 0) {
            kill(pid, SIGKILL);
            error = "no paint within the time limit";
            break;
        }
        char buffer[256];
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
        if (line.find('\n') != std::string::npos) {
            painted = Clock::now();
            break;
        }
    }
    close(channel[0]);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!painted) {
        if (error.empty()) error = "ended without painting (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    line.erase(line.find('\n'));
    if (line != "painted " + target.window) {
        error = "first paint was \"" + line + "\", not of " + target.window;
        return std::nullopt;
    }
    return Sample{std::chrono::duration<double, std::milli>(*painted - start).count(),
                  milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct Summary {
    double wallMedian, wallMean, wallMin, cpuMedian;
};

Summary summarize(const std::vector<Sample>& samples) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Sample& s : samples) {
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    return {median(wall), mean(wall), *std::min_element(wall.begin(), wall.end()), median(cpu)};
}

// A fresh folder holding a copy of the shipped content.
std::optional<fs::path> seededFolder() {
    std::string pattern = (fs::temp_directory_path() / "motavia-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    const fs::path folder(pattern);
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(MOTAVIA_CONTENT, failed))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename(), failed);
    if (failed) {
        fs::remove_all(folder, failed);
        return std::nullopt;
    }
    return folder;
}

int positive(const char* text, int fallback) {
    const int value = std::atoi(text);
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 40;
    int warmup = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = positive(argv[i + 1], rounds);
        else if (option == "--warmup")
            warmup = std::max(0, std::atoi(argv[i + 1]));
    }

    const std::optional<fs::path> folder = seededFolder();
    if (!folder) {
        std::fprintf(stderr, "could not make a working folder with the content of %s\n", MOTAVIA_CONTENT);
        return 1;
    }
    std::vector<std::string> env = childEnvironment();
    // The program works in the folder it is told, whatever its current folder.
    env.push_back("MOTAVIA_DIR=" + folder->string());
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Target baseline{"bare window", MOTAVIA_BARE_WINDOW, "bareWindow", {}};
    Target program{"motavia", MOTAVIA_PROGRAM, "frmDébut", {}};

    int status = 0;
    std::string error;
    // The warm-up runs fill the page cache; then the two alternate, each going
    // first in every other round.
    for (int round = -warmup; round < rounds && status == 0; ++round) {
        Target* order[2] = {&baseline, &program};
        if (round % 2) std::swap(order[0], order[1]);
        for (Target* target : order) {
            const std::optional<Sample> sample = runOnce(*target, *folder, envp.data(), error);
            if (!sample) {
                std::fprintf(stderr, "%s: %s\n", target->label, error.c_str());
                status = 1;
                break;
            }
            if (round >= 0) target->samples.push_back(*sample);
        }
    }
    std::error_code ignored;
    fs::remove_all(*folder, ignored);
    if (status != 0) return status;

    const Summary base = summarize(baseline.samples);
    const Summary ours = summarize(program.samples);
    std::printf("Start to first paint, offscreen, %d rounds (milliseconds):\n", rounds);
    std::printf("%-12s %12s %12s %12s %12s\n", "", "median", "mean", "min", "cpu median");
    for (const auto& [label, s] : {std::pair{baseline.label, base}, std::pair{program.label, ours}})
        std::printf("%-12s %12.1f %12.1f %12.1f %12.1f\n", label, s.wallMedian, s.wallMean, s.wallMin,
                    s.cpuMedian);
    std::printf("ratio motavia / bare window: time %.3f (median), %.3f (min); processor %.3f (median)\n",
                ours.wallMedian / base.wallMedian, ours.wallMin / base.wallMin,
                ours.cpuMedian / base.cpuMedian);
    return 0;
}
