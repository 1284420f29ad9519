// Running the monkey's workers and adding up their figures.
#include "tests/soak/MonkeyRun.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/soak/ChildProcess.h"
#include "tests/soak/Monkey.h"

namespace soak {

namespace {

std::filesystem::path WorkerFolder(std::uint64_t seed) {
    return std::filesystem::temp_directory_path() /
           ("pairhunt-monkey-" + std::to_string(::getppid()) + "-" + std::to_string(seed));
}

}  // namespace

// Returns 0 even when boards broke the rule: those travel in the figures line, so Run doesn't take
// a worker that found broken boards for a crashed one.
int MonkeyRun::Worker(long long frames, std::uint64_t seed) {
    const auto dataDir = WorkerFolder(seed);
    // Emptied first, so that saves left by an earlier run can't change how this seed plays.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const Monkey::Figures figures = Monkey::Run(frames, seed, dataDir);
    std::filesystem::remove_all(dataDir);
    std::printf("%s\n", Monkey::Line(figures).c_str());
    std::fflush(stdout);
    return 0;
}

MonkeyRun::Figures MonkeyRun::Run(long long frames, int workers, std::uint64_t seed) {
    std::printf("monkey: %lld frames in %d workers, seed %llu (--seed replays it)\n", frames, workers,
                static_cast<unsigned long long>(seed));
    // The seed is out before the first worker is created, so a run that is cut short can still be
    // replayed.
    std::fflush(stdout);
    struct Running {
        std::uint64_t seed;
        std::filesystem::path errors;
        std::unique_ptr<ChildProcess> child;
    };
    std::vector<Running> running;
    for (int i = 0; i < workers; ++i) {
        // Consecutive seeds: with seed 7 and four workers they play 7, 8, 9 and 10. Runs with
        // neighbouring seeds therefore share most of their workers' seeds.
        const std::uint64_t own = seed + static_cast<std::uint64_t>(i);
        // The first `frames % workers` workers take one frame more, so the shares add up to
        // exactly `frames`: 10 frames in 4 workers give 3, 3, 2, 2.
        const long long share = frames / workers + (i < frames % workers ? 1 : 0);
        auto errors =
            std::filesystem::temp_directory_path() /
            ("pairhunt-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(own) + ".stderr");
        running.push_back(
            {own, errors,
             std::make_unique<ChildProcess>(
                 std::vector<std::string>{"monkey-worker", std::to_string(share), std::to_string(own)},
                 errors)});
    }
    Figures total;
    std::map<std::string, long long> scenes;
    for (auto& worker : running) {
        Monkey::Figures figures;
        bool reported = false;
        for (const auto& line : worker.child->ReadRest()) {
            // Only the figures line parses; other output, such as a broken board's line, is passed
            // on under the worker's seed.
            if (Monkey::Parse(line, figures))
                reported = true;
            else
                std::printf("worker %llu: %s\n", static_cast<unsigned long long>(worker.seed), line.c_str());
        }
        const int status = worker.child->Wait();
        // Read after Wait, when the worker can add nothing more, and before the file is removed.
        const std::string said = ReadFile(worker.errors);
        std::filesystem::remove(worker.errors);
        std::filesystem::remove_all(WorkerFolder(worker.seed));  // a crashed worker leaves its folder
        // A worker that exits with 0 but never printed its figures counts as crashed too. Its
        // figures stay at zero, so the total falls short of the frames asked for.
        if (status != 0 || !reported) {
            ++total.crashes;
            std::printf("worker %llu: crashed (status %d)\n", static_cast<unsigned long long>(worker.seed),
                        status);
        }
        // Counted once per worker, however much it wrote, and apart from crashes: one worker can
        // add to both. Only the first 4000 characters are shown.
        if (!said.empty()) {
            ++total.errors;
            std::printf("worker %llu wrote to standard error:\n%s\n",
                        static_cast<unsigned long long>(worker.seed), said.substr(0, 4000).c_str());
        }
        total.frames += figures.frames;
        total.fills += figures.fills;
        total.broken += figures.broken;
        for (const auto& [name, count] : figures.scenes) scenes[name] += count;
    }
    std::string visited;
    for (const auto& [name, count] : scenes) visited += " " + name + ":" + std::to_string(count);
    std::printf(
        "monkey: frames %lld, board fills %lld, broken boards %lld, crashes %d, workers with errors %d\n",
        total.frames, total.fills, total.broken, total.crashes, total.errors);
    std::printf("monkey: frames per scene:%s\n", visited.c_str());
    return total;
}

}  // namespace soak
