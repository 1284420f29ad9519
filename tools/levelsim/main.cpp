// pairhunt_levels: the difficulty simulator's report (`./dev levels`).
//
// Plays every level of the level folder with every player model
// (game/balance/PlayerModel.h) on the game's own code, and prints per level
// and model the win rate, the chances of one, two and three stars, the median
// score and play time; prints the difficulty curve with each model's chances
// at the ends of its timing range and writes it as a chart (PNG, the ranges
// as bands); with --calibrate it proposes every level's star thresholds from
// the plays, and with --write puts them into the level files. With --fit it
// first fits the player models' timing to the play records the game keeps in
// its data folder (Fit.h), prints the fitted parameters, and plays and
// proposes the thresholds with the models the records give.
//
//   pairhunt_levels [--plays N] [--seed N] [--jobs N] [--levels DIR]
//                   [--only KEY[,KEY...]] [--chart FILE] [--boosted] [--calibrate [--write]]
//                   [--fit FILE...] [--generated N]
//
// After the shipped levels it plays the first generated ones (200, or
// --generated N) with the thresholds the game's balancer gives them, so
// that the table and the chart show the curve a player meets past the
// shipped list.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "game/balance/PlayerModel.h"
#include "tools/levelsim/Fit.h"
#include "tools/levelsim/LevelFiles.h"
#include "tools/levelsim/Report.h"

namespace {

// The generated levels a plain run shows after the shipped ones.
constexpr int kGenerated = 200;

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "pairhunt_levels: %s\n"
                 "usage: pairhunt_levels [--plays N] [--seed N] [--jobs N] [--levels DIR] [--only KEY,...]\n"
                 "                       [--chart FILE] [--boosted] [--calibrate [--write]] [--fit FILE...]\n"
                 "                       [--generated N]\n"
                 "  --generated N  also the first N generated levels, balanced as the game balances\n"
                 "                 them (default 200; 0 with --only, --calibrate or --fit)\n"
                 "  --fit FILE...  fit the player models to play records (the data folder's\n"
                 "                 play-records.jsonl), print the fit and propose thresholds from it\n",
                 problem.c_str());
    return 2;
}

bool Number(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LevelSim::Report::Options options;
    std::vector<std::filesystem::path> records;
    int generated = -1;  // not given
    options.levelDir = std::filesystem::path(PAIRHUNT_ASSETS_DIR) / "Levels";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--generated") {
            const char* v = value("--generated");
            if (!v || !Number(v, 0, 9999 - 45, n)) return Usage("--generated needs a whole number of levels");
            generated = static_cast<int>(n);
        } else if (arg == "--plays" || arg == "--seed" || arg == "--jobs") {
            const char* v = value(arg.c_str());
            const long long max = arg == "--plays" ? 100000 : arg == "--jobs" ? 64 : 1LL << 62;
            if (!v || !Number(v, arg == "--seed" ? 0 : 1, max, n))
                return Usage(arg + " needs a whole number" + (arg == "--seed" ? "" : " of at least 1"));
            if (arg == "--plays") options.plays = static_cast<int>(n);
            if (arg == "--seed") options.seed = static_cast<std::uint64_t>(n);
            if (arg == "--jobs") options.jobs = static_cast<int>(n);
        } else if (arg == "--levels") {
            const char* v = value("--levels");
            if (!v) return Usage("--levels needs a folder");
            options.levelDir = v;
        } else if (arg == "--only") {
            const char* v = value("--only");
            if (!v) return Usage("--only needs level keys, separated by commas");
            std::string keys = v;
            for (size_t start = 0; start <= keys.size();) {
                const size_t comma = std::min(keys.find(',', start), keys.size());
                if (comma > start) options.only.push_back(keys.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (arg == "--chart") {
            const char* v = value("--chart");
            if (!v) return Usage("--chart needs a file name");
            options.chart = v;
        } else if (arg == "--fit") {
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                records.emplace_back(argv[++i]);
            if (records.empty()) return Usage("--fit needs play record files");
        } else if (arg == "--calibrate") {
            options.calibrate = true;
        } else if (arg == "--boosted") {
            options.boosted = true;
        } else if (arg == "--write") {
            options.write = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage("the difficulty simulator");
            return 0;
        } else {
            return Usage("unknown option \"" + arg + "\"");
        }
    }
    if (!records.empty()) options.calibrate = true;
    // The whole curve by default; a run about some levels, or one that sets
    // thresholds, is about the shipped files.
    options.generated =
        generated >= 0 ? generated : (options.only.empty() && !options.calibrate ? kGenerated : 0);
    if (options.write && !options.calibrate) return Usage("--write goes with --calibrate or --fit");
    try {
        if (!records.empty()) {
            const auto& average = LevelSim::PlayerModel::Named("average");
            const auto fit = LevelSim::Fit::Run(LevelSim::Fit::Load(records), average);
            std::printf("the average model fitted to the play records:\n%s\n",
                        LevelSim::Fit::Describe(fit, average).c_str());
            options.models = LevelSim::Fit::Moved(LevelSim::PlayerModel::All(), average, fit.model);
            std::printf(
                "the thresholds of the models moved by the fit (the fitted player in the average's "
                "place):\n\n");
        }
        return LevelSim::Report::Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairhunt_levels: %s\n", e.what());
        return 1;
    }
}
