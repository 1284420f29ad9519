// The level screen against a floor, on the shipped levels whose content is
// the heaviest to draw: the most tiles times the most pattern cells a tile
// (`Weight`, worked out from every file under assets/Levels, so a new or
// rebalanced level is found without naming it), and the largest board the
// level check allows (12 × 12 cells of 5 × 5 patterns) for a success. The
// floor is the draws of one of the level's frames replayed by bare SDL calls
// on the same software renderer at 540 × 960, each item from a texture made
// once at exactly its drawn size and alpha-blended, as a plain SDL program
// drawing the same picture would. Each iteration steps one whole frame of
// the level (logic and drawing) and draws one floor frame; the benchmark's
// time is the level frame's, and the counters give the floor's time and the
// ratio of the two, so one run shows both on the same machine under the
// same load.
//
// Each level is measured in three states of play, every tutorial already
// seen (so that nothing holds the clock):
//   idle        nothing tapped; the countdown of a time level runs
//   success     the pair tapped as soon as the board takes taps: the frames
//               of the successes (scores, removal, refill, growing tiles)
//   multiplier  one pair found, then the multiplier bar draining while the
//               board waits (the clock runs too)
// The last benchmark, BM_LevelFrameWorst, names the worst ratio of the run.
//
// PAIRHUNT_BENCH_FRAMES=N runs exactly N measured frames
// (bench/frame_instructions.sh uses it to count instructions per frame
// under callgrind); PAIRHUNT_BENCH_LEVELS=all measures every shipped level
// instead of the heaviest; PAIRHUNT_BENCH_WINDOW=1 draws in a window of the
// display (under Xvfb: `SDL_RENDER_DRIVER=software xvfb-run -s "-screen 0
// 1280x1024x24" ...`), the path players see, floor included.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchLevels.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Scenes.h"

namespace {

using App::Managers::GameManager;

// The recorded draws of one frame, each texture remade once at its drawn size.
class Floor {
  public:
    Floor(SDL_Renderer* sdl, const std::vector<engine::DrawRecord>& records) : _sdl(sdl) {
        for (const auto& r : records) {
            Item item;
            item.tint = r.tint;
            item.angle = r.angle;
            item.flip = r.flip;
            item.clip = r.clip;
            if (!r.vertices.empty()) {
                item.vertices = r.vertices;
                item.indices = r.indices;
                if (r.texture) item.texture = Copy(r.texture, r.src, r.src.w, r.src.h);
            } else if (r.texture) {
                int w = std::max(1, static_cast<int>(std::lround(r.dst.w)));
                int h = std::max(1, static_cast<int>(std::lround(r.dst.h)));
                item.texture = Copy(r.texture, r.src, w, h);
                item.dst = {static_cast<int>(std::lround(r.dst.x)), static_cast<int>(std::lround(r.dst.y)), w,
                            h};
            } else {
                item.fill = true;
                item.dst = {static_cast<int>(std::lround(r.dst.x)), static_cast<int>(std::lround(r.dst.y)),
                            static_cast<int>(std::lround(r.dst.w)), static_cast<int>(std::lround(r.dst.h))};
            }
            _items.push_back(std::move(item));
        }
    }
    ~Floor() {
        for (auto& item : _items)
            if (item.texture) SDL_DestroyTexture(item.texture);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    size_t Items() const { return _items.size(); }

    [[gnu::noinline]] void DrawFrame() {
        SDL_SetRenderDrawColor(_sdl, 0x14, 0x1a, 0x33, 255);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_RenderClear(_sdl);
        for (const Item& item : _items) {
            SDL_RenderSetClipRect(_sdl, item.clip.w > 0 ? &item.clip : nullptr);
            auto channel = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            if (item.fill) {
                SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(_sdl, channel(item.tint.r), channel(item.tint.g), channel(item.tint.b),
                                       channel(item.tint.a));
                SDL_RenderFillRect(_sdl, &item.dst);
            } else if (!item.vertices.empty()) {
                SDL_RenderGeometry(_sdl, item.texture, item.vertices.data(),
                                   static_cast<int>(item.vertices.size()), item.indices.data(),
                                   static_cast<int>(item.indices.size()));
            } else {
                SDL_SetTextureColorMod(item.texture, channel(item.tint.r), channel(item.tint.g),
                                       channel(item.tint.b));
                SDL_SetTextureAlphaMod(item.texture, channel(item.tint.a));
                if (item.angle == 0 && item.flip == SDL_FLIP_NONE)
                    SDL_RenderCopy(_sdl, item.texture, nullptr, &item.dst);
                else
                    SDL_RenderCopyEx(_sdl, item.texture, nullptr, &item.dst, item.angle, nullptr,
                                     static_cast<SDL_RendererFlip>(item.flip));
            }
        }
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_RenderPresent(_sdl);
    }

  private:
    struct Item {
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{};
        SDL_Rect clip{};
        engine::Color tint;
        double angle = 0;
        int flip = 0;
        bool fill = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    // The part `src` of a texture, redrawn at w × h into a texture of its own.
    SDL_Texture* Copy(SDL_Texture* from, SDL_Rect src, int w, int h) {
        SDL_Texture* to = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!to) return nullptr;
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(from, &mode);
        Uint8 r, g, b, a;
        SDL_GetTextureColorMod(from, &r, &g, &b);
        SDL_GetTextureAlphaMod(from, &a);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        SDL_SetRenderTarget(_sdl, to);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_RenderCopy(_sdl, from, &src, nullptr);
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_SetTextureBlendMode(from, mode);
        SDL_SetTextureColorMod(from, r, g, b);
        SDL_SetTextureAlphaMod(from, a);
        SDL_SetTextureBlendMode(to, SDL_BLENDMODE_BLEND);
        return to;
    }

    SDL_Renderer* _sdl;
    std::vector<Item> _items;
};

enum class Play { Idle, Success, Multiplier };
const char* PlayName(Play play) {
    switch (play) {
        case Play::Idle:
            return "idle";
        case Play::Success:
            return "success";
        case Play::Multiplier:
            return "multiplier";
    }
    return "?";
}

// The frames measured (callgrind counts what runs inside these two, see
// bench/frame_instructions.sh), and those that only bring play where it is
// measured.
[[gnu::noinline]] void StepTheLevelFrame(engine::Engine& e) {
    e.Step(engine::HeadlessRunner::kFrame);
}
// (Not the same code as StepTheLevelFrame, so that the compiler does not
// fold the two into one function.)
[[gnu::noinline]] void StepUnmeasured(engine::Engine& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Step(engine::HeadlessRunner::kFrame);
}

bool Playing() {
    GameManager* m = GameManager::instance.Get();
    return m && m->GetStatus() == GameManager::StatusList::Start && m->gameField->TapsEnabled();
}

// Play goes on (a turn level may run out of turns, a time level of time).
bool InPlay() {
    GameManager* m = GameManager::instance.Get();
    return m && m->GetStatus() == GameManager::StatusList::Start;
}

void TapThePair() {
    auto* field = GameManager::instance->gameField.Get();
    const auto& pieces = field->Pieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] == field->PairValue()) field->Tiles()[i]->OnPointerDown({});
}

struct Worst {
    double ratio = 0;
    std::string name;
};
Worst& TheWorst() {
    static Worst worst;
    return worst;
}

bool InWindow() {
    const char* window = std::getenv("PAIRHUNT_BENCH_WINDOW");
    return window && *window && std::string(window) != "0";
}

void LevelFrameAgainstTheFloor(benchmark::State& state, const bench::BenchLevel& level, Play play) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 3, .window = InWindow()});
    auto& e = runner.engine();
    e.Install(std::make_unique<engine::Platform>());
    auto& renderer = e.Get<engine::Renderer>();
    App::Scenes::RegisterAll(e);
    // A player who has met every tutorial: nothing stops the clock.
    for (const char* key : {"tutorial_search", "tutorial_time", "tutorial_fail", "tutorial_bonus",
                            "tutorial_freeze", "tutorial_help", "tutorial_x2"})
        runner.Store().SetInt(key, 1);
    for (const auto& word : App::Component::Game::FirstWord::Words())
        runner.Store().SetInt(App::Component::Game::FirstWord::StoreKey(word.mechanic), 1);
    runner.Store().SetString("test_level", level.json);
    runner.LoadScene(App::Scenes::LevelScene::kName);
    if (!runner.RunUntil(Playing, 60)) {
        state.SkipWithError("the level did not start");
        return;
    }
    runner.Frames(30);
    if (play == Play::Multiplier) {
        // One pair found; the success over and the bar full no longer.
        TapThePair();
        runner.RunUntil(Playing, 30);
        runner.Seconds(1);
    }

    // The floor: the draws of a frame in play.
    std::vector<engine::DrawRecord> records;
    renderer.RecordDraws(&records);
    StepUnmeasured(e);
    renderer.RecordDraws(nullptr);
    Floor floor(renderer.Sdl(), records);

    using Clock = std::chrono::steady_clock;
    double levelSeconds = 0, floorSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        if (play == Play::Success) {
            // Every measured frame is one of a success: a new one starts
            // as soon as the board takes taps again.
            for (int i = 0; i < 600 && InPlay() && Playing(); ++i) {
                TapThePair();
                if (Playing()) StepUnmeasured(e);
            }
        }
        auto t0 = Clock::now();
        StepTheLevelFrame(e);
        auto t1 = Clock::now();
        floor.DrawFrame();
        auto t2 = Clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        levelSeconds += seconds;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
        state.SetIterationTime(seconds);
    }
    const double ratio = floorSeconds > 0 ? levelSeconds / floorSeconds : 0;
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3 / std::max(1L, frames));
    state.counters["ratio"] = ratio;
    state.counters["draws"] = static_cast<double>(floor.Items());
    state.counters["composed"] = static_cast<double>(renderer.ComposedDraws());
    state.counters["issued"] = static_cast<double>(renderer.IssuedDraws());
    state.counters["in_play"] = InPlay() ? 1 : 0;
    if (ratio > TheWorst().ratio) TheWorst() = {ratio, level.name + "/" + PlayName(play)};
    engine::Analytics::ForceStatus(std::nullopt);
}

// Names the worst ratio of the benchmarks that ran before it.
void BM_LevelFrameWorst(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TheWorst().ratio);
    state.counters["worst_ratio"] = TheWorst().ratio;
    state.SetLabel(TheWorst().name.empty() ? "none ran" : "worst: " + TheWorst().name);
}

const bool kRegistered = [] {
    const char* which = std::getenv("PAIRHUNT_BENCH_LEVELS");
    std::vector<bench::BenchLevel> levels = bench::ShippedLevels(which && std::string(which) == "all");
    const char* frames = std::getenv("PAIRHUNT_BENCH_FRAMES");
    auto add = [frames](const bench::BenchLevel& level, Play play) {
        auto* b =
            benchmark::RegisterBenchmark(
                ("BM_LevelFrameAgainstTheFloor/" + level.name + "/" + PlayName(play)).c_str(),
                [level, play](benchmark::State& state) { LevelFrameAgainstTheFloor(state, level, play); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        // A fixed number of frames: a time level must not run out of time
        // while it is measured (5 s of play by default).
        b->Iterations(frames ? std::atoi(frames) : 300);
    };
    for (const auto& level : levels)
        for (Play play : {Play::Idle, Play::Success, Play::Multiplier}) add(level, play);
    add(bench::LargestBoard(), Play::Success);
    benchmark::RegisterBenchmark("BM_LevelFrameWorst", BM_LevelFrameWorst)->Iterations(1);
    return true;
}();

}  // namespace
