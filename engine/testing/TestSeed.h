// The seed of a randomized test. Every randomized test of the engine and the
// game takes its seed from here: a variable of the environment when it is set
// (to run a failure again with the same draws), else a fresh one. The build
// names the variable (ENGINE_TEST_SEED_VARIABLE; docs/HACKING.md gives this
// project's). The seed is printed either way, with the name of what it seeds
// and the variable, so a failing run says how to repeat it.
#pragma once

namespace engine {

// The name of the environment variable that fixes the seed.
extern const char* const kTestSeedVariable;

// The seed for `what` (printed with it).
unsigned long long TestSeed(const char* what);

}  // namespace engine
