// The board of the level scene for the board's tests, built by the scene's
// own sections: the game manager (kept from running its own level sequence,
// so a test drives the play), the level screen's canvases with the effects
// canvas, the board with its frame, pools and tile designs, and the music
// manager with its two sources. Everything runs on the virtual clock; taps go
// to the tiles the way the world raycaster delivers them, and only while the
// board lets taps through.
//
// The helpers read the board's state the way a player would see it: the
// values of the slots, the pair, the special tiles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/testing/TestSeed.h"
#include "game/component/common/Pool.h"
#include "game/component/game/GameField.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/component/mainmenu/BoardTheme.h"
#include "game/controller/MusicController.h"
#include "game/entity/Level.h"
#include "game/managers/GameManager.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"

namespace board_test {

using App::Component::Common::Pool;
using App::Component::Game::GameField;
using App::Component::Game::Tile;
using App::Component::Game::TileBackground;
using App::Entity::Level;
using App::Managers::GameManager;
using App::Managers::MusicManager;

constexpr float kCell = App::Scenes::LevelScene::kCell;
constexpr float kFrame = 0.02f;

// A level whose every cell holds a tile, all chances 0, a turn limit.
inline Level FullLevel(int columns, int rows, int tileSize = 3) {
    Level level;
    level.key = "1";
    level.columns = columns;
    level.rows = rows;
    level.field = std::vector<int>(static_cast<size_t>(columns * rows), 1);
    level.tileSize = tileSize;
    level.type = Level::Turn;
    level.turn = 0;
    level.stars = {100, 200, 300};
    return level;
}

inline int Ones(const std::string& v) {
    return static_cast<int>(std::count(v.begin(), v.end(), '1'));
}

inline bool IsSpecial(const std::string& v) {
    return v == "joker" || v == "bomb";
}

// The seed of a randomized test (engine/testing/TestSeed.h).
inline unsigned long long TestSeed() {
    return engine::TestSeed("board");
}

class BoardScene {
  public:
    // `theme`: the board theme chosen in the menu before the level (none: the classic look).
    explicit BoardScene(unsigned long long seed = 1, const std::string& theme = "")
        : engine(engine::EngineOptions{.virtualClock = true, .headless = true, .seed = seed}) {
        if (!theme.empty()) App::Component::MainMenu::BoardTheme::Select(theme);
        App::Scenes::LevelScene::BuildManager(parts);
        manager = parts.manager;
        // The test plays the level itself: the manager's own start and
        // per-frame checks stay off.
        manager->SetEnabled(false);
        music = App::Scenes::Kit::MakeMusicManager()->GetComponent<MusicManager>();
        soundSource = music->sound.Get();
        App::Scenes::LevelScene::BuildCanvases(parts);
        effects = parts.effects;
        App::Scenes::LevelScene::BuildBoard(parts);
        board = manager->gameField.Get();
        background = board->background.Get();
        tilePool = board->tilePool.Get();
        jokerPool = board->jokerPool.Get();
        bombPool = board->bombPool.Get();
        scorePool = board->scorePool.Get();
    }

    // Sets the level up the way the game manager does and draws the tiles.
    void Play(const Level& level, std::vector<std::string> boosters = {}) {
        manager->level = level;
        GameManager::OnSetLevel(level);
        if (!boosters.empty()) board->SetAvailableBoosters(boosters);
        auto drawing = board->StartCoroutine(board->DrawTiles());
        ASSERT_TRUE(RunUntil([&] { return !drawing.IsRunning(); }, 30));
        manager->NextTurn();
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Steps frames until `done` answers true; false when `seconds` of game time passed first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i * kFrame < seconds; ++i) {
            if (done()) return true;
            engine.Step(kFrame);
        }
        return done();
    }
    // The board is waiting for a tap: no success under way.
    bool Idle() const {
        return board->TapsEnabled() && manager->GetStatus() != GameManager::StatusList::Pause;
    }
    bool Settle() {
        return RunUntil([&] { return Idle(); }, 5);
    }

    // A tap as the world raycaster delivers it; refused while taps are off.
    bool Tap(Tile* tile) {
        if (!board->TapsEnabled() || !tile) return false;
        tile->OnPointerDown({});
        return true;
    }
    Tile* TileAt(int slot) const { return board->Tiles()[static_cast<size_t>(slot)].Get(); }
    std::vector<int> SlotsOf(const std::string& value) const {
        std::vector<int> out;
        const auto& pieces = board->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == value) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<int> PairSlots() const { return SlotsOf(board->PairValue()); }
    int SpecialSlot() const {
        const auto& pieces = board->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (IsSpecial(pieces[i])) return static_cast<int>(i);
        return -1;
    }
    // An ordinary slot that is not one of the pair, or -1.
    int SingleSlot(int skip = -1) const {
        const auto& pieces = board->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (static_cast<int>(i) != skip && !IsSpecial(pieces[i]) && pieces[i] != board->PairValue())
                return static_cast<int>(i);
        return -1;
    }

    // Invariant after every fill; "" when it holds, else what is wrong.
    std::string CheckInvariant(const Level& level) const {
        const auto& pieces = board->Pieces();
        const int n = level.tileSize * level.tileSize;
        std::map<std::string, int> copies;
        int specials = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& v = pieces[i];
            if (v.empty()) return "slot " + std::to_string(i) + " is free after a fill";
            if (IsSpecial(v)) {
                ++specials;
            } else {
                if (static_cast<int>(v.size()) != n || v.find_first_not_of("01") != std::string::npos)
                    return "slot " + std::to_string(i) + " holds \"" + v + "\"";
                ++copies[v];
            }
            Tile* tile = TileAt(static_cast<int>(i));
            if (!tile || tile->value != v || tile->number != static_cast<int>(i))
                return "the tile on slot " + std::to_string(i) + " does not show its value";
        }
        if (specials > 1) return std::to_string(specials) + " special tiles";
        int doubles = 0;
        for (auto& [v, c] : copies) {
            if (c > 2) return "pattern on " + std::to_string(c) + " slots";
            if (c == 2) {
                ++doubles;
                if (v != board->PairValue()) return "a pattern other than the pair is on two slots";
            }
        }
        if (doubles != 1 && pieces.size() >= 2 + static_cast<size_t>(specials))
            return std::to_string(doubles) + " patterns on two slots";
        return "";
    }

    engine::Engine engine;
    // What the sections made, for a test that builds more of the scene.
    App::Scenes::LevelScene::Parts parts;
    engine::SceneObject* effects = nullptr;
    GameManager* manager = nullptr;
    MusicManager* music = nullptr;
    engine::AudioSource* soundSource = nullptr;
    GameField* board = nullptr;
    TileBackground* background = nullptr;
    Pool* tilePool = nullptr;
    Pool* jokerPool = nullptr;
    Pool* bombPool = nullptr;
    Pool* scorePool = nullptr;
};

}  // namespace board_test
