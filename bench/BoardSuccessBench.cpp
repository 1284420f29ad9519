// One success on the largest board the level check allows (12 × 12 cells of
// 5 × 5 patterns): the two taps on the pair, then the frames of the success
// sequence (scoring, removal, refill with new unique patterns, the new tiles
// growing in) until the board takes taps again. Frames are 1/60 s on the
// virtual clock; nothing is drawn. The counter "frames" is the number of
// frames one success takes. And one idle frame of a board waiting for a tap,
// on a 3 × 3 and on the 12 × 12 board: the same work whatever the tiles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/component/common/Pool.h"
#include "game/component/game/GameField.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/entity/Level.h"
#include "game/managers/GameManager.h"

namespace {

using App::Component::Common::Pool;
using App::Component::Game::GameField;
using App::Component::Game::Tile;
using App::Managers::GameManager;

constexpr float kFrame = 1.0f / 60.0f;

App::Entity::Level LargestLevel(int side = 12) {
    App::Entity::Level level;
    level.key = std::string(1, '1');  // assigning the literal trips a false -Wrestrict of GCC 12
    level.columns = side;
    level.rows = side;
    level.field = std::vector<int>(static_cast<size_t>(side * side), 1);
    level.tileSize = 5;
    level.type = App::Entity::Level::Turn;
    level.turn = 1000;
    level.stars = {100000, 200000, 300000};
    level.delayTime = 0;
    // Ones counts with enough distinct patterns for every tile of the board.
    for (int ones = 4; ones <= 21; ++ones) level.available.push_back(ones);
    return level;
}

// The board and what it needs, without a screen: the game manager (kept
// from running its own level, so the benchmark drives the play), the frame,
// the pools and the tile designs.
struct Board {
    engine::Engine engine{engine::EngineOptions{.virtualClock = true, .headless = true, .seed = 1}};
    GameManager* manager = nullptr;
    GameField* field = nullptr;

    explicit Board(int side = 12) {
        auto* effects = engine::SceneObject::Create("Effects");
        effects->SetTag("CanvasEffect");
        manager = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->SetEnabled(false);
        auto* root = engine::SceneObject::Create("Board");
        root->SetActive(false);
        auto* background = engine::SceneObject::Create("Background", root)
                               ->AddComponent<App::Component::Game::TileBackground>();
        background->UseBoardSprites();
        auto pool = [root](const char* name) {
            return engine::SceneObject::Create(name, root)->AddComponent<Pool>();
        };
        field = root->AddComponent<GameField>();
        field->background = background;
        field->tilePool = pool("TilePool");
        field->jokerPool = pool("JokerPool");
        field->jokerPool->Generate(Tile::JokerDesign(1), 1);
        field->bombPool = pool("BombPool");
        field->bombPool->Generate(Tile::BombDesign(1), 1);
        field->scorePool = pool("ScorePool");
        field->scorePool->Generate(App::Component::Game::ScoreEffect::Design(), 4);
        field->tile3 = Tile::Design(3, 1);
        field->tile4 = Tile::Design(4, 1);
        field->tile5 = Tile::Design(5, 1);
        root->SetActive(true);

        manager->level = LargestLevel(side);
        GameManager::OnSetLevel(manager->level);
        auto drawing = field->StartCoroutine(field->DrawTiles());
        for (int i = 0; i < 6000 && drawing.IsRunning(); ++i) engine.Step(kFrame);
        manager->NextTurn();
    }

    bool Idle() const {
        return field->TapsEnabled() && manager->GetStatus() != GameManager::StatusList::Pause;
    }

    // Taps the pair and runs the frames until the board is ready again.
    // Not inlined, so that callgrind can count it alone:
    // --collect-atstart=no --toggle-collect='*Board::Success*'.
    [[gnu::noinline]] int Success() {
        const auto& pieces = field->Pieces();
        std::vector<Tile*> pair;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == field->PairValue()) pair.push_back(field->Tiles()[i].Get());
        for (Tile* tile : pair) tile->OnPointerDown({});
        int frames = 0;
        do {
            engine.Step(kFrame);
            ++frames;
        } while (!Idle() && frames < 600);
        return frames;
    }
};

void BM_SuccessOnTheLargestBoard(benchmark::State& state) {
    Board board;
    int frames = 0;
    for (auto _ : state) frames = board.Success();
    state.counters["frames"] = frames;
    state.counters["tiles"] = board.field->Count();
}
BENCHMARK(BM_SuccessOnTheLargestBoard)->Unit(benchmark::kMillisecond);

void BM_IdleFrameOfTheBoard(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state) board.engine.Step(kFrame);
    state.counters["tiles"] = board.field->Count();
}
BENCHMARK(BM_IdleFrameOfTheBoard)->Arg(3)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
