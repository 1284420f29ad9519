// The chart of the difficulty curve: one PNG a designer reads at a glance.
// Three panels, one above the other, share the level axis: the chance of at
// least one star (winning), of at least two stars, and of three stars, each
// with one line per player model. Pages of nine levels are banded, and the
// bounds are drawn where they apply (the first-time model's 90 % on the first
// page, the average model's 80 % one star, the strong model's 30..80 % three
// stars), so a level out of bounds stands out. Around each model's line a
// band shows where its chance goes at the ends of its timing range.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/balance/LevelStats.h"
#include "game/entity/Level.h"

namespace LevelSim {

class Chart {
  public:
    // One player model's figures, level by level: the middle of its range
    // as a line and, when given, the band from its slow to its fast end
    // (PlayerModel::AtEnd). A level the model did not play has plays == 0.
    struct Series {
        std::string name;
        std::vector<LevelStats> middle, slow, fast;
    };
    // The levels may be any list (the shipped ones, generated ones after
    // them). Throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& file, const std::vector<App::Entity::Level>& levels,
                      const std::vector<Series>& series);
};

}  // namespace LevelSim
