// The difficulty simulator's speed: one play of every shipped level by each
// player model the balance speaks of (first-time, average, strong, in the
// middle of their ranges) per iteration, on one core, on the rules alone;
// "items_per_second" is simulated plays per second. Each play has its own
// seed, the same in every run. The simulator's report prints plays per
// second for its own mix of a whole run (the first-time model on the first
// page only, every model also at the ends of its range):
// `./build/pairhunt_levels --plays 1000 --jobs 1 --seed 1`.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchLevels.h"
#include "game/balance/LevelPlayer.h"
#include "game/balance/PlayerModel.h"
#include "game/entity/Level.h"

namespace {

void BM_SimulatedPlays(benchmark::State& state) {
    std::vector<App::Entity::Level> levels;
    for (const auto& level : bench::ShippedLevels(true))
        levels.push_back(App::Entity::Level::FromJson(level.json));
    const std::vector<LevelSim::PlayerModel> models = {LevelSim::PlayerModel::Named("first-time"),
                                                       LevelSim::PlayerModel::Named("average"),
                                                       LevelSim::PlayerModel::Named("strong")};
    LevelSim::LevelPlayer player;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        for (const auto& level : levels)
            for (const auto& model : models) {
                const LevelSim::PlayResult result = player.Play(level, model, seed++);
                benchmark::DoNotOptimize(result.score);
            }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(levels.size() * models.size()));
}
BENCHMARK(BM_SimulatedPlays)->Unit(benchmark::kMillisecond);

}  // namespace
