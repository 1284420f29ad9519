// The engine's random source, and the seeds of short-lived generators.
//
// `Range` is the engine's uniform random integer in a half-open range. `NewSeed`
// hands out seeds for generators made fresh per call (the array toolkit): every
// call gets a different seed, even many calls within one instant. Both follow
// one global seed when it is set (`--seed`), so a run can be reproduced; without
// it they start from the operating system's entropy.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Random {
  public:
    static void SetGlobalSeed(std::optional<unsigned long long> seed);
    static std::optional<unsigned long long> GlobalSeed();
    // Uniform integer in [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // A seed for a new generator; distinct from call to call on one thread.
    static std::uint64_t NewSeed();
};

}  // namespace engine
