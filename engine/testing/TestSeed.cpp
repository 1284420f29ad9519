// The seed of a randomized test.
#include "engine/testing/TestSeed.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace engine {

// Picks the seed from the environment or the random device, then prints it.
unsigned long long TestSeed(const char* what) {
    unsigned long long seed;
    if (const char* fixed = std::getenv(kTestSeedVariable)) {
        // Read as decimal; text without leading digits gives 0.
        seed = std::strtoull(fixed, nullptr, 10);
    } else {
        std::random_device device;
        // Two draws fill the high and low halves.
        seed = (static_cast<unsigned long long>(device()) << 32) ^ device();
    }
    std::printf("%s: seed %llu (%s=%llu repeats it)\n", what, seed, kTestSeedVariable, seed);
    return seed;
}

}  // namespace engine
