// A monkey run split over worker processes: each plays its share of the
// frames (Monkey) with a seed of its own on a data folder of its own, and the
// run adds up what they saw. A worker that dies (a signal, an abort, a
// failed check of the sanitizers) counts as a crash; anything a worker
// writes to standard error counts as an error, and is shown.
#pragma once

#include <cstdint>

namespace soak {

class MonkeyRun {
  public:
    struct Figures {
        long long frames = 0;
        long long fills = 0;
        long long broken = 0;
        int crashes = 0;
        int errors = 0;  // workers that wrote to standard error
    };

    // Prints the figures and every problem; the worker of a problem is named
    // by its seed, which `monkey-worker` replays.
    static Figures Run(long long frames, int workers, std::uint64_t seed);
    // One worker: `frames` frames, then the figures as one line on stdout.
    static int Worker(long long frames, std::uint64_t seed);
};

}  // namespace soak
