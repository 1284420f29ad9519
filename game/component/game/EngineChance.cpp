// The board's random source on the engine's random services.
#include "game/component/game/EngineChance.h"

#include "engine/core/Random.h"

namespace App::Component::Game {

using App::Model::SeededChance;

std::size_t EngineChance::Index(std::size_t count) {
    return SeededChance::IndexFrom(engine::Random::NewSeed(), count);
}

std::vector<std::size_t> EngineChance::Order(std::size_t count) {
    return SeededChance::OrderFrom(engine::Random::NewSeed(), count);
}

int EngineChance::Roll(int min, int max) {
    return engine::Random::Range(min, max);
}

}  // namespace App::Component::Game
