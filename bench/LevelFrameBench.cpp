// One frame of the busiest level scene, updated and drawn headless by the
// software renderer at 540 × 960: the largest board (12 × 12 cells of 5 × 5
// patterns) on a time level with the multiplier and two boosters, with a pair
// found twice a second so that tiles, scores, labels, stars and the bars
// keep moving.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Scenes.h"

namespace {

using App::Managers::GameManager;

void BM_FrameOfTheBusiestLevelScene(benchmark::State& state) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 3});
    auto& e = runner.engine();
    e.Install(std::make_unique<engine::Platform>());
    e.Get<engine::Renderer>();
    App::Scenes::RegisterAll(e);
    runner.Store().SetString("test_level", bench::LargestBoard().json);
    runner.LoadScene(App::Scenes::LevelScene::kName);
    auto playing = [] {
        GameManager* m = GameManager::instance.Get();
        return m && m->GetStatus() == GameManager::StatusList::Start && m->gameField->TapsEnabled();
    };
    runner.RunUntil(playing, 60);

    long frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0 && playing()) {
            auto* field = GameManager::instance->gameField.Get();
            const auto& pieces = field->Pieces();
            for (size_t i = 0; i < pieces.size(); ++i)
                if (pieces[i] == field->PairValue()) field->Tiles()[i]->OnPointerDown({});
        }
        e.Step(engine::HeadlessRunner::kFrame);
    }
    state.counters["score"] = GameManager::instance ? GameManager::instance->score : 0;
    engine::Analytics::ForceStatus(std::nullopt);
}
BENCHMARK(BM_FrameOfTheBusiestLevelScene)->Unit(benchmark::kMillisecond);

}  // namespace
