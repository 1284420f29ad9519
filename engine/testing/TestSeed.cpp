// The seed of a randomized test.
#include "engine/testing/TestSeed.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#ifndef ENGINE_TEST_SEED_VARIABLE
#define ENGINE_TEST_SEED_VARIABLE "ENGINE_TEST_SEED"
#endif

namespace engine {

const char* const kTestSeedVariable = ENGINE_TEST_SEED_VARIABLE;

unsigned long long TestSeed(const char* what) {
    unsigned long long seed;
    // Read as decimal, the form in which the seed is printed below, so a printed value can be
    // pasted back.
    if (const char* fixed = std::getenv(kTestSeedVariable)) {
        seed = std::strtoull(fixed, nullptr, 10);
    } else {
        std::random_device device;
        // The first draw fills the upper 32 bits and the second the lower; the cast widens before
        // the shift.
        seed = (static_cast<unsigned long long>(device()) << 32) ^ device();
    }
    std::printf("%s: seed %llu (%s=%llu repeats it)\n", what, seed, kTestSeedVariable, seed);
    return seed;
}

}  // namespace engine
