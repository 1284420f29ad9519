// The soak tool: the kill test and the monkey run, long (`./dev soak`) or
// short (two tests of the normal suite).
//
//   pairhunt_soak kill [--rounds N] [--seed S]
//   pairhunt_soak monkey [--frames N] [--workers W] [--seed S]
//
// Each prints its seed (PAIRHUNT_TEST_SEED or --seed replays a run) and its
// figures, and exits with status 1 when anything was lost, corrupt, broken or
// crashed. `kill-child` and `monkey-worker` are the child processes.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/soak/KillTest.h"
#include "tests/soak/MonkeyRun.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pairhunt_soak kill [--rounds N] [--seed S]\n"
                 "       pairhunt_soak monkey [--frames N] [--workers W] [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Figures and problems show as they come, also when the output is a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "kill-child" && args.size() == 2) return soak::KillTest::Child(args[1]);
    if (command == "monkey-worker" && args.size() == 3)
        return soak::MonkeyRun::Worker(std::stoll(args[1]), std::stoull(args[2]));

    long long rounds = 1000, frames = 1000000, workers = 4;
    std::uint64_t seed = std::random_device{}();
    if (const char* fixed = std::getenv("PAIRHUNT_TEST_SEED")) seed = std::strtoull(fixed, nullptr, 10);
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& flag = args[i];
        char* end = nullptr;
        const unsigned long long value = std::strtoull(args[i + 1].c_str(), &end, 10);
        if (*end != '\0' || value == 0) return Usage();
        if (flag == "--rounds")
            rounds = static_cast<long long>(value);
        else if (flag == "--frames")
            frames = static_cast<long long>(value);
        else if (flag == "--workers")
            workers = static_cast<long long>(value);
        else if (flag == "--seed")
            seed = value;
        else
            return Usage();
    }
    if (args.size() % 2 == 0) return Usage();
    if (command == "kill") {
        const auto figures = soak::KillTest::Run(static_cast<int>(rounds), seed);
        return figures.lost == 0 && figures.corrupt == 0 && figures.kills == rounds ? 0 : 1;
    }
    if (command == "monkey") {
        const auto figures = soak::MonkeyRun::Run(frames, static_cast<int>(workers), seed);
        return figures.broken == 0 && figures.crashes == 0 && figures.errors == 0 && figures.frames == frames
                   ? 0
                   : 1;
    }
    return Usage();
}
