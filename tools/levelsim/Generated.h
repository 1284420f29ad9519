// The generated levels as the game ships them: each made from its number
// (LevelGenerator) and balanced by the game's own LevelBalancer (its player
// models, its plays, its easing), here or spread over worker processes, so
// that the report and the chart show the very thresholds a player meets.
#pragma once

#include <string>
#include <vector>

#include "game/entity/Level.h"

namespace LevelSim {

class Generated {
  public:
    struct Made {
        App::Entity::Level level;  // with its thresholds (and its easing, if any)
        std::string problem;       // LevelBalancer::Problem: empty when every bound keeps its margin
    };
    // Levels `first` to `first + count - 1`, balanced with `jobs` worker
    // processes (1: in this one). Throws std::runtime_error with a worker's
    // reason when one fails.
    static std::vector<Made> Make(int first, int count, int jobs);
};

}  // namespace LevelSim
