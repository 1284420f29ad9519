// One save of the player's progress as the main thread sees it: the totals
// derived again, the record written as JSON, encrypted, Base64-encoded and
// handed to the key-value store, whose worker thread commits it to the SQLite
// file of a fresh data folder (fully synchronous). The record holds a played
// entry for every catalogue level and booster stocks. The counters give the
// main thread's part of a save at the 50th and 99th percentile and the
// longest one, in microseconds of main-thread CPU over the iterations (1,000
// or more), and the longest in wall time; at the end the file is waited for
// to have everything ("flushed"). Every save holds other progress than the
// one before (a level's score goes up by one, as after a game), since the
// store does not write a value that has not changed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/data/KeyValueStore.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/managers/DataManager.h"

namespace {

using App::Managers::DataManager;

void BM_SaveTheProgress(benchmark::State& state) {
    engine::HeadlessRunner runner;
    DataManager& data = DataManager::Instance();
    int score = 100;
    for (const auto& level : data.Levels()) data.GetUserLevel(level.key).score = score += 37;
    for (const char* key : {"freeze", "help", "x2"}) data.GetUserBooster(key);
    std::vector<double> times;
    times.reserve(4096);
    double wallMax = 0;
    using Clock = std::chrono::steady_clock;
    auto cpuMicros = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
    };
    auto& played = data.GetUserLevel(data.Levels().back().key);
    for (auto _ : state) {
        ++played.score;
        auto t0 = Clock::now();
        double c0 = cpuMicros();
        data.SaveProgress();
        times.push_back(cpuMicros() - c0);
        wallMax = std::max(wallMax, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const bool flushed = runner.Store().Flush();
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = times.back();
    state.counters["wall_max_us"] = wallMax;
    state.counters["flushed"] = flushed ? 1 : 0;
    state.counters["levels"] = static_cast<double>(data.Levels().size());
}
BENCHMARK(BM_SaveTheProgress)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
