// The chart of the difficulty curve: one PNG a designer reads at a glance.
// Three panels, one above the other, share the level axis: the chance of at
// least one star (winning), of at least two stars, and of three stars, each
// with one line per player model. Pages of nine levels are banded, and the
// bounds are drawn where they apply (the first-time model's 90 % on the first
// page, the average model's 80 % one star, the strong model's 30..80 % three
// stars), so a level out of bounds stands out.
#pragma once

#include <filesystem>
#include <vector>

#include "game/balance/LevelStats.h"
#include "game/balance/PlayerModel.h"
#include "game/entity/Level.h"

namespace LevelSim {

class Chart {
  public:
    // stats[level][model]. Throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& file, const std::vector<App::Entity::Level>& levels,
                      const std::vector<PlayerModel>& models,
                      const std::vector<std::vector<LevelStats>>& stats);
};

}  // namespace LevelSim
