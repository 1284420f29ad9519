// The libFuzzer entry of one fuzz target, chosen at build time by
// FUZZ_TARGET (Level, Progress or Json). A target's problem is printed and
// ends the run as a crash, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = fuzz::FUZZ_TARGET(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
