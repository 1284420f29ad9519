// The board's random source in the game: draws as the game always has, every
// place in a list and every order from a generator of its own seeded by the
// engine's seed source, every roll from the engine's random service. With one
// global seed (`--seed`) the same taps give the same boards.
#pragma once

#include "game/model/Chance.h"

namespace App::Component::Game {

class EngineChance : public App::Model::Chance {
  public:
    std::size_t Index(std::size_t count) override;
    std::vector<std::size_t> Order(std::size_t count) override;
    int Roll(int min, int max) override;
};

}  // namespace App::Component::Game
