// Many plays: every level of a list with every player model, a given number
// of times each, here or spread over worker processes (each plays its share
// on the rules alone and reports its plays as lines).
//
// Every play has its own seed, made from the run's seed, the level's key, the
// model's name and the play's number, so a run gives the same plays however
// it is split over workers, and the same level, model and play give the same
// play in every run with that seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/balance/PlayResult.h"
#include "game/balance/PlayerModel.h"
#include "game/entity/Level.h"

namespace LevelSim {

class Simulation {
  public:
    struct Options {
        int plays = 200;
        std::uint64_t seed = 1;
        // Worker processes; 1 plays in this process.
        int jobs = 1;
        std::vector<PlayerModel> models = PlayerModel::All();
        // Plays of a model go up to this level's number only (0: every
        // level): the first-time model matters on the first page.
        std::vector<int> upToLevel;
    };

    // results[level][model][play]; a model limited by upToLevel has no plays
    // on later levels. Throws std::runtime_error with a worker's reason when
    // a play fails.
    using Results = std::vector<std::vector<std::vector<PlayResult>>>;
    static Results Run(const std::vector<App::Entity::Level>& levels, const Options& options);

    static std::uint64_t PlaySeed(std::uint64_t seed, const std::string& levelKey, const std::string& model,
                                  int play);
};

}  // namespace LevelSim
