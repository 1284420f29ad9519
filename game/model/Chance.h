// The random source of the rules of play. The board draws three kinds of
// thing: a place in a list (a free slot, a ones count of the bag, the tile
// that becomes the new pair), an order of a few elements (a new pattern, the
// order in which the first tiles appear) and a roll of whole numbers (the
// chances of special tiles and step bonuses, the size of a step bonus). The
// game passes in a source that draws as it always has, from the engine's
// random services; the simulator and the fuzz target pass in a `SeededChance`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace App::Model {

class Chance {
  public:
    virtual ~Chance() = default;
    // A place 0..count-1, each as likely (count >= 1).
    virtual std::size_t Index(std::size_t count) = 0;
    // A uniform order of `count` elements: element order[k] goes to place k.
    virtual std::vector<std::size_t> Order(std::size_t count) = 0;
    // The same draw as Order, written into `order` (a source that can draw
    // without a new list per order overrides it).
    virtual void OrderInto(std::size_t count, std::vector<std::size_t>& order) { order = Order(count); }
    // A whole number of [min, max), each as likely; min when the range is empty.
    virtual int Roll(int min, int max) = 0;
};

// A source fixed by one seed that draws exactly as the game draws on one
// thread under that seed: the rolls from a Mersenne Twister seeded with the
// seed, every place and order from a SplitMix64 generator of its own, whose
// seed comes from a 64-bit Mersenne Twister seeded with the seed's two halves.
// So a game played on the model with seed s shows the boards the game shows
// when started with the seed s.
class SeededChance : public Chance {
  public:
    explicit SeededChance(std::uint64_t seed);
    std::size_t Index(std::size_t count) override;
    std::vector<std::size_t> Order(std::size_t count) override;
    int Roll(int min, int max) override;

    // The order of `count` elements for a generator seeded with `seed`: each
    // element draws a distinct key below 2^31 - 1, and the elements are
    // placed in key order. The game's array tools order alike.
    static std::vector<std::size_t> OrderFrom(std::uint64_t seed, std::size_t count);
    static std::size_t IndexFrom(std::uint64_t seed, std::size_t count);

  private:
    std::mt19937 _rolls;
    std::mt19937_64 _seeds;
};

}  // namespace App::Model
