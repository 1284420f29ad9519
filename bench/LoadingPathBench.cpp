// The frames from the start of the game to the busiest shipped level in play:
// the loading scene (data, the loading bar), the curtain, the level scene's
// build and its first frames, headless at 540 × 960, each frame stepped on
// the virtual clock and timed in main-thread CPU. An iteration is one whole
// start; the first one finds an empty data folder (nothing kept from an
// earlier run), the later ones the rasters the first one kept. The counters
// give the slowest frame of the first start and of the later ones, in
// milliseconds of main-thread CPU, and the number of frames of a start.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/component/game/GameField.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/Scenes.h"

namespace {

using App::Managers::GameManager;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string Level18() {
    std::ifstream in(std::string(PAIRHUNT_ASSETS_DIR) + "/Levels/18.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LoadingToLevelFrames(benchmark::State& state) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    const auto data = std::filesystem::temp_directory_path() / "pairhunt-bench-loading-path";
    std::filesystem::remove_all(data);
    double coldMax = 0, warmMax = 0;
    int frames = 0, run = 0;
    for (auto _ : state) {
        engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 3, .dataDir = data});
        auto& e = runner.engine();
        e.Install(std::make_unique<engine::Platform>());
        e.Get<engine::Renderer>();
        App::Scenes::RegisterAll(e);
        runner.Store().SetString("test_level", Level18());
        double slowest = 0;
        frames = 0;
        double t0 = ThreadMs();
        runner.LoadScene(App::Scenes::LoadingScene::kName);
        slowest = ThreadMs() - t0;  // the build of the first scene counts with the first frame
        for (; frames < 1200; ++frames) {
            GameManager* m = GameManager::instance.Get();
            if (m && m->GetStatus() == GameManager::StatusList::Start && m->gameField &&
                m->gameField->TapsEnabled())
                break;
            double t = ThreadMs();
            e.Step(engine::HeadlessRunner::kFrame);
            double took = ThreadMs() - t;
            if (std::getenv("PAIRHUNT_BENCH_VERBOSE") && took > 8)
                std::fprintf(stderr, "frame %d: %.1f ms\n", frames, took);
            slowest = std::max(slowest, took);
        }
        if (run++ == 0)
            coldMax = slowest;
        else
            warmMax = std::max(warmMax, slowest);
    }
    std::filesystem::remove_all(data);
    state.counters["cold_max_ms"] = coldMax;
    state.counters["warm_max_ms"] = warmMax;
    state.counters["frames"] = frames;
    engine::Analytics::ForceStatus(std::nullopt);
}
BENCHMARK(BM_LoadingToLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
