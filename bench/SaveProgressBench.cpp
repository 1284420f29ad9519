// One save of the player's progress: the totals derived again, the record
// written as JSON, encrypted, Base64-encoded and stored in the key-value
// store's SQLite file (one transaction) in a fresh data folder. The record
// holds a played entry for every catalogue level and booster stocks.
#include <benchmark/benchmark.h>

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
    for (auto _ : state) data.SaveProgress();
    state.counters["levels"] = static_cast<double>(data.Levels().size());
}
BENCHMARK(BM_SaveTheProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
