// The simulator's report: runs the plays, prints the table per level and
// model, marks the levels that break a bound, writes the chart, proposes (and
// writes) thresholds, and sums up what the achievements and the step bonuses
// give a player who clears every shipped level with one star. The generated
// levels after the shipped ones may join the table and the chart, balanced
// as the game balances them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/balance/PlayerModel.h"

namespace LevelSim {

class Report {
  public:
    struct Options {
        std::filesystem::path levelDir;
        std::vector<std::string> only;  // level keys; empty: every level
        int plays = 200;
        std::uint64_t seed = 1;
        int jobs = 2;
        std::filesystem::path chart;  // empty: no chart
        bool calibrate = false;
        // Also the model that spends the boosters offered.
        bool boosted = false;
        bool write = false;
        // Models that stand in for PlayerModel's own of the same name (a fit
        // to play records gives them).
        std::vector<PlayerModel> models;
        // The first this many generated levels (past the shipped list) go
        // after the shipped ones, with the thresholds the game gives them
        // (LevelBalancer): played, shown and checked like the rest, never
        // calibrated or written.
        int generated = 0;
    };
    // Returns the program's exit status: 0, or 1 when a level breaks a bound.
    static int Run(const Options& options);
};

}  // namespace LevelSim
