// SplitMix64 (Steele, Lea and Flood): a 64-bit state stepped by a constant
// and mixed on the way out, as a standard uniform random bit generator. Boards
// draw in every refill and the simulator starts a play per seed, so a
// generator must cost next to nothing to seed; a Mersenne Twister spends far
// longer filling its state than such a call draws. The array tools, the
// model's seeded source and the simulator's all draw from this one.
#pragma once

#include <cstdint>

namespace App::Model {

class SplitMix64 {
  public:
    using result_type = std::uint64_t;
    explicit SplitMix64(std::uint64_t seed) : _state(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    result_type operator()() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t _state;
};

}  // namespace App::Model
