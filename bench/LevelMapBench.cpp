// The level map's cost against the size of the catalogue: the real "levelMap"
// scene, headless at 540 × 960, built over a content folder of 45 generated
// level records (the shipped count) and over one of 1000, in the same run.
// The records are copies of the first shipped level numbered 1 to N and are
// loaded before anything is timed, so what is measured is the map alone:
// entering it (the scene's build and its first two frames, where the map
// lays itself out and draws) and an idle frame once it has settled on its
// third page (a page with neighbours on either side in both catalogues).
//
// The counters give main-thread CPU milliseconds of each (entering: the
// quickest of eight entries; idle: the mean of 120 frames), for each size,
// and their ratios "enter_ratio" and "idle_ratio" (1000 levels over 45;
// the goal is at most 1.1). Instruction counts, steadier on a shared
// machine, come from bench/map_instructions.sh, which profiles the same
// functions under callgrind (EnterTheMap<N>, IdleMapFrames<N>).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/component/common/ScrollPanel.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A copy of the content folder whose levels are `levels` copies of the first.
class GeneratedCatalogue {
  public:
    explicit GeneratedCatalogue(int levels) {
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("pairhunt-bench-map-" + std::to_string(rd()));
        const fs::path source = PAIRHUNT_ASSETS_DIR;
        fs::copy(source, _dir, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(_dir / "Levels"))
            if (entry.path().extension() == ".json") fs::remove(entry.path());
        std::ifstream in(source / "Levels" / "1.json");
        nlohmann::json first = nlohmann::json::parse(in);
        for (int i = 1; i <= levels; ++i) {
            first["key"] = std::to_string(i);
            std::ofstream(_dir / "Levels" / (std::to_string(i) + ".json")) << first.dump();
        }
    }
    ~GeneratedCatalogue() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    GeneratedCatalogue(const GeneratedCatalogue&) = delete;
    GeneratedCatalogue& operator=(const GeneratedCatalogue&) = delete;
    const fs::path& Dir() const { return _dir; }

  private:
    fs::path _dir;
};

constexpr int kIdleFrames = 120;
constexpr int kEntries = 8;

// The map entered once, scene build and first two frames. Not inlined nor
// folded into the other size's copy, so that callgrind can count each
// (--toggle-collect='*EnterTheMap*'); the empty statement that names N keeps
// the two copies apart and is no tail call, so callgrind sees them return.
template <int N>
[[gnu::noinline, gnu::noipa]] void EnterTheMap(engine::HeadlessRunner& runner) {
    runner.LoadScene(App::Scenes::LevelMapScene::kName);
    runner.Frames(2);
    asm volatile("" ::"i"(N) : "memory");
}

template <int N>
[[gnu::noinline, gnu::noipa]] void IdleMapFrames(engine::HeadlessRunner& runner) {
    runner.Frames(kIdleFrames);
    asm volatile("" ::"i"(N) : "memory");
}

struct Figures {
    double enterMs = 0;
    double idleMs = 0;  // one frame
};

template <int N>
Figures MeasureMap() {
    GeneratedCatalogue catalogue(N);
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 3, .assetsDir = catalogue.Dir()});
    auto& e = runner.engine();
    e.Install(std::make_unique<engine::Platform>());
    e.Get<engine::Renderer>();
    App::Scenes::RegisterAll(e);
    App::Managers::EventManager::Instance();
    // The records come in before the map, as the loading scene brings them.
    App::Managers::DataManager::Instance();
    runner.Store().SetInt(App::Component::Common::ScrollPanel::LastPageKey, 3);
    // A first visit makes the sprites and texts the later ones find made.
    runner.LoadScene(App::Scenes::LevelMapScene::kName);
    runner.Seconds(2);

    Figures f;
    double enter = 1e30;
    for (int i = 0; i < kEntries; ++i) {
        const double t0 = ThreadMs();
        EnterTheMap<N>(runner);
        enter = std::min(enter, ThreadMs() - t0);
        runner.Seconds(2);  // the opening scroll and the buttons' wobble settle
    }
    f.enterMs = enter;
    const double t0 = ThreadMs();
    IdleMapFrames<N>(runner);
    f.idleMs = (ThreadMs() - t0) / kIdleFrames;
    return f;
}

void BM_LevelMapAgainstItsSize(benchmark::State& state) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    Figures small, large;
    for (auto _ : state) {
        small = MeasureMap<45>();
        large = MeasureMap<1000>();
    }
    state.counters["enter_45_ms"] = small.enterMs;
    state.counters["enter_1000_ms"] = large.enterMs;
    state.counters["enter_ratio"] = large.enterMs / small.enterMs;
    state.counters["idle_45_ms"] = small.idleMs;
    state.counters["idle_1000_ms"] = large.idleMs;
    state.counters["idle_ratio"] = large.idleMs / small.idleMs;
    engine::Analytics::ForceStatus(std::nullopt);
}
BENCHMARK(BM_LevelMapAgainstItsSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
