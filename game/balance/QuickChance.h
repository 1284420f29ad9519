// The simulator's random source: one SplitMix64 stream (Steele, Lea and
// Flood) seeded with the play's seed, drawing places, orders (Fisher-Yates)
// and rolls from it. A play is fixed by its seed, and starting one costs
// nothing, where the game's own source (App::Model::SeededChance, which
// draws as the game does) fills two Mersenne Twister states per play.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/model/Chance.h"
#include "game/model/SplitMix64.h"

namespace LevelSim {

class QuickChance : public App::Model::Chance {
  public:
    using result_type = std::uint64_t;
    explicit QuickChance(std::uint64_t seed) : _bits(seed) {}
    static constexpr result_type min() { return App::Model::SplitMix64::min(); }
    static constexpr result_type max() { return App::Model::SplitMix64::max(); }
    result_type operator()() { return _bits(); }

    std::size_t Index(std::size_t count) override { return Below(count); }
    std::vector<std::size_t> Order(std::size_t count) override {
        std::vector<std::size_t> order;
        OrderInto(count, order);
        return order;
    }
    void OrderInto(std::size_t count, std::vector<std::size_t>& order) override {
        order.resize(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = i;
        for (std::size_t i = count; i > 1; --i) std::swap(order[i - 1], order[Below(i)]);
    }
    int Roll(int min, int max) override {
        if (max <= min) return min;
        return min + static_cast<int>(Below(static_cast<std::size_t>(max - min)));
    }

  private:
    // A whole number below `n` (below 2^32), each as likely: Lemire's
    // multiply and shift, drawing again in the rare case that would favour
    // some numbers.
    std::size_t Below(std::size_t n) {
        const std::uint32_t bound = static_cast<std::uint32_t>(n);
        std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>((*this)() >> 32)) * bound;
        std::uint32_t low = static_cast<std::uint32_t>(m);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                m = static_cast<std::uint64_t>(static_cast<std::uint32_t>((*this)() >> 32)) * bound;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::size_t>(m >> 32);
    }

    App::Model::SplitMix64 _bits;
};

}  // namespace LevelSim
