// The busiest shipped level (assets/Levels/18.json: 6 × 7 cells of 5 × 5
// patterns, a time level with the multiplier and boosters) against a floor: the
// draws of one of its frames replayed by bare SDL calls on the same software
// renderer at 540 × 960, each item from a texture made once at exactly its
// drawn size and alpha-blended, as a plain SDL program drawing the same picture
// would. Each iteration steps one whole frame of the level (logic and drawing)
// and draws one floor frame; the benchmark's time is the level frame's, and
// the counters give the floor's time and the ratio of the two, so one run
// shows both on the same machine under the same load.
//
// PAIRHUNT_BENCH_FRAMES=N runs exactly N frames (bench/frame_instructions.sh
// uses it to count instructions per frame under callgrind).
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

std::string ShippedLevel(const char* name) {
    std::ifstream in(std::string(PAIRHUNT_ASSETS_DIR) + "/Levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

[[gnu::noinline]] void StepTheLevelFrame(engine::Engine& e) {
    e.Step(engine::HeadlessRunner::kFrame);
}

void TapThePair() {
    auto* field = GameManager::instance->gameField.Get();
    const auto& pieces = field->Pieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i] == field->PairValue()) field->Tiles()[i]->OnPointerDown({});
}

void BM_LevelFrameAgainstTheFloor(benchmark::State& state) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::HeadlessRunner runner(engine::HeadlessRunner::Options{.seed = 3});
    auto& e = runner.engine();
    e.Install(std::make_unique<engine::Platform>());
    auto& renderer = e.Get<engine::Renderer>();
    App::Scenes::RegisterAll(e);
    runner.Store().SetString("test_level", ShippedLevel("18.json"));
    runner.LoadScene(App::Scenes::LevelScene::kName);
    auto playing = [] {
        GameManager* m = GameManager::instance.Get();
        return m && m->GetStatus() == GameManager::StatusList::Start && m->gameField->TapsEnabled();
    };
    runner.RunUntil(playing, 60);
    runner.Frames(30);

    // The floor: the draws of a frame in play.
    std::vector<engine::DrawRecord> records;
    renderer.RecordDraws(&records);
    StepTheLevelFrame(e);
    renderer.RecordDraws(nullptr);
    Floor floor(renderer.Sdl(), records);

    using Clock = std::chrono::steady_clock;
    double levelSeconds = 0, floorSeconds = 0;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0 && playing()) TapThePair();
        auto t0 = Clock::now();
        StepTheLevelFrame(e);
        auto t1 = Clock::now();
        floor.DrawFrame();
        auto t2 = Clock::now();
        double level = std::chrono::duration<double>(t1 - t0).count();
        levelSeconds += level;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(level);
    }
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3 / std::max(1L, frame));
    state.counters["ratio"] = floorSeconds > 0 ? levelSeconds / floorSeconds : 0;
    state.counters["draws"] = static_cast<double>(floor.Items());
    state.counters["composed"] = static_cast<double>(renderer.ComposedDraws());
    engine::Analytics::ForceStatus(std::nullopt);
}

const bool kRegistered = [] {
    auto* b = benchmark::RegisterBenchmark("BM_LevelFrameAgainstTheFloor", BM_LevelFrameAgainstTheFloor)
                  ->UseManualTime()
                  ->Unit(benchmark::kMillisecond);
    if (const char* frames = std::getenv("PAIRHUNT_BENCH_FRAMES")) b->Iterations(std::atoi(frames));
    return true;
}();

}  // namespace
