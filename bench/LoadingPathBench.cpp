// The frames from the start of the game to a level in play, the way a player
// goes: the loading scene (data, the loading bar) and the curtain to the
// main menu, "Play" to the level map, the first level's button and "Start"
// in its panel to the level scene, until the board takes taps. Headless at
// 540 × 960, each frame stepped on the virtual clock and timed in main-thread
// CPU. The level played is the heaviest shipped one (the most tiles times
// pattern cells, found from the level files: bench/BenchLevels.h), handed in
// through the "test_level" key, so whichever button starts it, by a player
// who has seen the tutorials. An iteration
// is one whole walk; the first one finds an empty data folder (nothing kept
// from an earlier run), the later ones the rasters the first one kept.
//
// The counters give the slowest frame of each part of the walk, in
// milliseconds of main-thread CPU: "first" (the build of the loading scene
// and its first frame: the program's start), "menu" (loading → main menu),
// "map" (main menu → level map) and "level" (level map → level in play), as
// "cold_" for the first walk and "warm_" for the slowest of the later ones;
// and the number of frames of a walk. PAIRHUNT_BENCH_VERBOSE=1 names the
// frames over 8 ms; PAIRHUNT_BENCH_PROFILE=FROM-TO marks frames for callgrind.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchLevels.h"
#include "engine/analytics/Analytics.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/GameField.h"
#include "game/component/level/LevelButton.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/services/SceneLoader.h"

namespace {

using App::Managers::GameManager;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One walk from the start to the level, frame by frame.
class Walk {
  public:
    enum Part { First, Menu, Map, Level, kParts };
    static constexpr const char* kPartNames[kParts] = {"first", "menu", "map", "level"};

    explicit Walk(const std::filesystem::path& data)
        : _runner(engine::HeadlessRunner::Options{.seed = 3, .dataDir = data}), _e(_runner.engine()) {
        _e.Install(std::make_unique<engine::Platform>());
        // As the game does: large rasters made beside the frames.
        _e.Get<engine::Renderer>().SetOffThreadRasters(true);
        App::Scenes::RegisterAll(_e);
        _runner.Store().SetString("test_level", bench::ShippedLevels(false).front().json);
        if (const char* range = std::getenv("PAIRHUNT_BENCH_PROFILE"))
            std::sscanf(range, "%d-%d", &_profileFrom, &_profileTo);
        // A returning player: the tutorials have been seen.
        for (const char* key : {"tutorial_search", "tutorial_time", "tutorial_fail", "tutorial_bonus",
                                "tutorial_freeze", "tutorial_help", "tutorial_x2"})
            _runner.Store().SetInt(key, 1);
        for (const auto& word : App::Component::Game::FirstWord::Words())
            _runner.Store().SetInt(App::Component::Game::FirstWord::StoreKey(word.mechanic), 1);
    }

    // False when a screen of the walk did not come up.
    bool Run() {
        double t0 = ThreadMs();
        _runner.LoadScene(App::Scenes::LoadingScene::kName);
        _e.Step(engine::HeadlessRunner::kFrame);
        Count(First, ThreadMs() - t0);
        ++_frames;
        if (!Until(Menu, [this] { return Settled(App::Scenes::MainMenuScene::kName); })) return false;
        Frames(Menu, 60);  // the menu's buttons pop in
        if (!Press(Map, "Play")) return false;
        if (!Until(Map, [this] { return Settled(App::Scenes::LevelMapScene::kName); })) return false;
        Frames(Map, 30);
        if (!Press(Level, FirstLevelButton())) return false;
        Frames(Level, 40);  // the level's panel opens
        if (!Press(Level, FindButton("Start"))) return false;
        return Until(Level, [] {
            GameManager* m = GameManager::instance.Get();
            return m && m->GetStatus() == GameManager::StatusList::Start && m->gameField &&
                   m->gameField->TapsEnabled();
        });
    }

    double Slowest(Part p) const { return _slowest[p]; }
    int FrameCount() const { return _frames; }

  private:
    bool Settled(const std::string& scene) const {
        return _e.CurrentSceneName() == scene && !App::Services::SceneLoader::Instance().IsLoading();
    }
    void Count(Part p, double ms) {
        _slowest[p] = std::max(_slowest[p], ms);
        if (std::getenv("PAIRHUNT_BENCH_VERBOSE") && ms > 8)
            std::fprintf(stderr, "%s frame %d: %.1f ms\n", kPartNames[p], _frames, ms);
    }
    void Step(Part p) {
        double t = ThreadMs();
        if (_frames >= _profileFrom && _frames <= _profileTo)
            ProfiledStep(_e);
        else
            _e.Step(engine::HeadlessRunner::kFrame);
        Count(p, ThreadMs() - t);
        ++_frames;
    }
    // The frames named by PAIRHUNT_BENCH_PROFILE ("FROM-TO") go through here,
    // for `valgrind --tool=callgrind --collect-atstart=no
    // --toggle-collect='*ProfiledStep*'`.
    [[gnu::noinline]] static void ProfiledStep(engine::Engine& e) {
        e.Step(engine::HeadlessRunner::kFrame);
        // Not a tail call: callgrind must see this function return.
        asm volatile("" ::: "memory");
    }
    void Frames(Part p, int n) {
        for (int i = 0; i < n; ++i) Step(p);
    }
    bool Until(Part p, const std::function<bool()>& done) {
        for (int i = 0; i < 1200; ++i) {
            if (done()) return true;
            Step(p);
        }
        return done();
    }
    engine::Button* FindButton(const std::string& name) const {
        for (auto& o : _e.Objects())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->DestroyPending())
                if (auto* b = o->GetComponent<engine::Button>()) return b;
        return nullptr;
    }
    engine::Button* FirstLevelButton() const {
        for (auto& o : _e.Objects())
            if (auto* b = o->GetComponent<App::Component::Level::LevelButton>();
                b && !o->DestroyPending() && b->GetLevel() && b->GetLevel()->key == "1")
                return o->GetComponent<engine::Button>();
        return nullptr;
    }
    bool Press(Part p, const std::string& name) { return Press(p, FindButton(name)); }
    // The click runs inside a frame's time, as a tap would.
    bool Press(Part p, engine::Button* button) {
        if (!button) return false;
        double t = ThreadMs();
        button->Click();
        Count(p, ThreadMs() - t);
        return true;
    }

    engine::HeadlessRunner _runner;
    engine::Engine& _e;
    std::array<double, kParts> _slowest{};
    int _frames = 0;
    int _profileFrom = -1, _profileTo = -1;
};

void BM_LoadingToLevelFrames(benchmark::State& state) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    const auto data = std::filesystem::temp_directory_path() / "pairhunt-bench-loading-path";
    std::filesystem::remove_all(data);
    std::array<double, Walk::kParts> cold{}, warm{};
    int frames = 0, run = 0;
    for (auto _ : state) {
        Walk walk(data);
        if (!walk.Run()) {
            state.SkipWithError("a screen of the walk from loading to the level did not come up");
            break;
        }
        frames = walk.FrameCount();
        for (int p = 0; p < Walk::kParts; ++p) {
            double ms = walk.Slowest(static_cast<Walk::Part>(p));
            if (run == 0)
                cold[p] = ms;
            else
                warm[p] = std::max(warm[p], ms);
        }
        ++run;
    }
    std::filesystem::remove_all(data);
    for (int p = 0; p < Walk::kParts; ++p) {
        state.counters[std::string("cold_") + Walk::kPartNames[p] + "_ms"] = cold[p];
        state.counters[std::string("warm_") + Walk::kPartNames[p] + "_ms"] = warm[p];
    }
    state.counters["frames"] = frames;
    engine::Analytics::ForceStatus(std::nullopt);
}
BENCHMARK(BM_LoadingToLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
