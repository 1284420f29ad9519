// Global and per-thread random sources.
#include "engine/core/Random.h"

#include <atomic>
#include <mutex>
#include <random>

namespace engine {

namespace {

// Two kinds of generator follow one optional seed. Range draws from a single engine behind
// g_mutex, while NewSeed draws from a source held per thread. SetGlobalSeed reseeds the shared
// engine and raises g_generation; a thread notices the change at its next NewSeed and rebuilds its
// own source.
std::mutex g_mutex;
std::optional<unsigned long long> g_seed;
std::mt19937 g_engine{std::random_device{}()};
std::atomic<unsigned> g_generation{0};
std::atomic<unsigned> g_threadCounter{0};

struct ThreadSeeds {
    // Differs from the initial g_generation of 0, so a new thread's first NewSeed seeds its
    // source.
    unsigned generation = ~0u;
    std::mt19937_64 source;
};
thread_local ThreadSeeds t_seeds;

}  // namespace

void Random::SetGlobalSeed(std::optional<unsigned long long> seed) {
    std::lock_guard lock(g_mutex);
    g_seed = seed;
    g_engine.seed(seed ? static_cast<std::mt19937::result_type>(*seed) : std::random_device{}());
    // Reset before the generation rises, so threads that see the new generation number themselves
    // from 0 again.
    g_threadCounter = 0;
    ++g_generation;
}

std::optional<unsigned long long> Random::GlobalSeed() {
    std::lock_guard lock(g_mutex);
    return g_seed;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::lock_guard lock(g_mutex);
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(g_engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::lock_guard lock(g_mutex);
    return std::uniform_real_distribution<float>(min, max)(g_engine);
}

std::uint64_t Random::NewSeed() {
    unsigned gen = g_generation.load();
    if (t_seeds.generation != gen) {
        // A new global seed (or a new thread): restart this thread's seed source.
        t_seeds.generation = gen;
        // Takes g_mutex itself, so NewSeed must not be called with that lock held.
        auto seed = GlobalSeed();
        unsigned index = g_threadCounter++;
        if (seed) {
            std::seed_seq seq{static_cast<unsigned>(*seed), static_cast<unsigned>(*seed >> 32), index,
                              0x5eedu};
            t_seeds.source.seed(seq);
        } else {
            std::random_device rd;
            std::seed_seq seq{rd(), rd(), rd(), rd(), index};
            t_seeds.source.seed(seq);
        }
    }
    return t_seeds.source();
}

}  // namespace engine
