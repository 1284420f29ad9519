// The simulator's random source: one SplitMix64 stream (Steele, Lea and
// Flood) seeded with the play's seed, drawing places, orders (Fisher-Yates)
// and rolls from it. A play is fixed by its seed, and starting one costs
// nothing, where the game's own source (App::Model::SeededChance, which
// draws as the game does) fills two Mersenne Twister states per play.
//
// The player's own draws (a chance, a log-normal time) come from `Uniform`
// and `Normal`, written out as GCC's standard library draws
// `uniform_real_distribution<float>(0, 1)` and a fresh
// `normal_distribution<float>` from a 64-bit generator, bit for bit: the
// library's way costs a logarithm of a long double per draw to find how many
// bits the generator gives, which is known here. Written out, the draws are
// also the same under every standard library (the browser build's is LLVM's).
#pragma once

#include <cmath>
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

    // A float of [0, 1): the generator's 64 bits scaled, held below 1.
    float Uniform() {
        const float u = static_cast<float>((*this)()) * 0x1p-64f;
        return u >= 1.0f ? 0x1.fffffep-1f : u;
    }
    // A normal draw of mean `mean` and spread `sigma` by Marsaglia's polar
    // method; of the two values it makes, the second is given (and the first
    // dropped, as a fresh distribution object does).
    float Normal(float mean, float sigma) {
        float x, y, r2;
        do {
            x = 2.0f * Uniform() - 1.0f;
            y = 2.0f * Uniform() - 1.0f;
            r2 = x * x + y * y;
        } while (r2 > 1.0f || r2 == 0.0f);
        const float mult = std::sqrt(-2 * std::log(r2) / r2);
        return y * mult * sigma + mean;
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
