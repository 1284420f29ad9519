// The seeded random source of the model.
#include "game/model/Chance.h"

#include "game/model/KeyOrder.h"
#include "game/model/SplitMix64.h"

namespace App::Model {

// Both halves of the seed feed the place and order seeds, but the rolls see only its low 32 bits:
// seeds 1 and 2^32 + 1 roll alike.
SeededChance::SeededChance(std::uint64_t seed) : _rolls(static_cast<std::mt19937::result_type>(seed)) {
    std::seed_seq seq{static_cast<unsigned>(seed), static_cast<unsigned>(seed >> 32), 0u, 0x5eedu};
    _seeds.seed(seq);
}

std::size_t SeededChance::IndexFrom(std::uint64_t seed, std::size_t count) {
    SplitMix64 generator(seed);
    // Both ends are included, so `count` must be at least 1: 0 would wrap round to the largest
    // size.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

std::vector<std::size_t> SeededChance::OrderFrom(std::uint64_t seed, std::size_t count) {
    SplitMix64 generator(seed);
    return KeyOrder(count, generator);
}

std::size_t SeededChance::Index(std::size_t count) {
    // Takes one value of `_seeds` whatever `count` is, so a longer list does not shift later
    // draws.
    return IndexFrom(_seeds(), count);
}

std::vector<std::size_t> SeededChance::Order(std::size_t count) {
    return OrderFrom(_seeds(), count);
}

int SeededChance::Roll(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_rolls);
}

}  // namespace App::Model
