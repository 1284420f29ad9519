// The seed of a randomized test. Every randomized test of the engine and the
// game takes its seed from here: PAIRHUNT_TEST_SEED from the environment when
// it is set (to run a failure again with the same draws), else a fresh one.
// The seed is printed either way, with the name of what it seeds, so a failing
// run says how to repeat it:
//
//   PAIRHUNT_TEST_SEED=1234 ctest --test-dir build -R BoardRandomRun
#pragma once

namespace engine {

inline constexpr const char* kTestSeedVariable = "PAIRHUNT_TEST_SEED";

// The seed for `what` (printed with it).
unsigned long long TestSeed(const char* what);

}  // namespace engine
