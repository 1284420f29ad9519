// The game's own scenes on the headless runner, for the level scene and the
// end-to-end tests: a window of a chosen shape drawn by the software
// renderer off screen, the game's scenes registered, the analytics client
// answering at once, and the verbs a player uses: hand in a level, wait for
// play, find the pair through the board's values and tap its tiles through
// the pointer, tap a button.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/scenes/Scenes.h"
#include "tests/game/AnalyticsStart.h"

namespace level_scene_test {

using App::Managers::GameManager;
using Status = GameManager::StatusList;

// A level as a level file gives it: a full board, a turn limit, no
// multiplier, no boosters; `change` edits the JSON before it is written.
inline std::string LevelJson(int columns, int rows, int tileSize, const nlohmann::json& change = {}) {
    nlohmann::json level = {{"key", "1"},
                            {"columns", columns},
                            {"rows", rows},
                            {"field", std::vector<int>(static_cast<size_t>(columns * rows), 1)},
                            {"type", 0},
                            {"turn", 3},
                            {"stars", {60, 90, 150}},
                            {"tileSize", tileSize},
                            {"pairScore", 30},
                            {"tileScore", 10},
                            {"delayTime", 0.01}};
    if (tileSize == 3 && columns * rows > 10) level["available"] = {2, 3, 4, 5, 6, 7};
    for (auto& [k, v] : change.items()) level[k] = v;
    return level.dump();
}

class LevelSceneRun {
  public:
    explicit LevelSceneRun(int width = 540, int height = 960, unsigned long long seed = 11)
        : LevelSceneRun(width, height, engine::HeadlessRunner::Options{.seed = seed}) {}
    // With runner options of its own: a data folder that outlives the run
    // (a restart of the program), another content folder.
    LevelSceneRun(int width, int height, engine::HeadlessRunner::Options options)
        : runner(std::move(options)) {
        engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
        auto& e = runner.engine();
        engine::PlatformSettings settings;
        settings.width = width;
        settings.height = height;
        e.Install(std::make_unique<engine::Platform>(settings));
        e.Get<engine::Renderer>();
        App::Scenes::RegisterAll(e);
        EXPECT_TRUE(App::Testing::StartAnalytics([this] { runner.Frames(1); }).IsActive());
        // A player who has met every tutorial: play goes on without them
        // unless a test forgets them again.
        for (const char* key : kTutorialKeys) runner.Store().SetInt(key, 1);
        for (const auto& word : App::Component::Game::FirstWord::Words())
            runner.Store().SetInt(App::Component::Game::FirstWord::StoreKey(word.mechanic), 1);
    }
    // The store keys of the tutorials.
    static constexpr const char* kTutorialKeys[] = {"tutorial_search", "tutorial_time",   "tutorial_fail",
                                                    "tutorial_bonus",  "tutorial_freeze", "tutorial_help",
                                                    "tutorial_x2"};
    // A new installation: no tutorial seen.
    void ForgetTutorials() {
        for (const char* key : kTutorialKeys) runner.Store().DeleteKey(key);
    }
    // Nor any first word on a mechanic.
    void ForgetFirstWords() {
        for (const auto& word : App::Component::Game::FirstWord::Words())
            runner.Store().DeleteKey(App::Component::Game::FirstWord::StoreKey(word.mechanic));
    }
    ~LevelSceneRun() { engine::Analytics::ForceStatus(std::nullopt); }

    void HandIn(const std::string& levelJson) { runner.Store().SetString("test_level", levelJson); }

    GameManager* Manager() const { return GameManager::instance.Get(); }
    App::Component::Game::GameField* Board() const {
        GameManager* m = Manager();
        return m ? m->gameField.Get() : nullptr;
    }
    // Play runs and the board waits for a tap.
    bool Playing() const {
        GameManager* m = Manager();
        return m && m->GetStatus() == Status::Start && Board() && Board()->TapsEnabled();
    }
    bool RunUntilPlaying(float seconds) {
        return runner.RunUntil([this] { return Playing(); }, seconds);
    }

    // The slots holding `value`, from the board's model.
    std::vector<int> SlotsOf(const std::string& value) const {
        std::vector<int> out;
        const auto& pieces = Board()->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == value) out.push_back(static_cast<int>(i));
        return out;
    }
    engine::SceneObject* TileObject(int slot) const {
        return Board()->Tiles()[static_cast<size_t>(slot)]->Object();
    }
    // Taps both tiles of the pair through the pointer, as a player would.
    void TapPair() {
        for (int slot : SlotsOf(Board()->PairValue())) runner.Tap(TileObject(slot));
    }
    // Two ordinary tiles that are not the pair, or an empty list.
    std::vector<int> WrongPick() const {
        std::vector<int> out;
        const auto& pieces = Board()->Pieces();
        for (size_t i = 0; i < pieces.size() && out.size() < 2; ++i)
            if (pieces[i] != Board()->PairValue() && pieces[i] != "joker" && pieces[i] != "bomb")
                out.push_back(static_cast<int>(i));
        return out;
    }

    // The first active object of this name.
    engine::SceneObject* Find(const std::string& name) const {
        for (auto& o : engine::Engine::Current().Objects())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->DestroyPending()) return o.get();
        return nullptr;
    }
    engine::SceneObject* FindUnder(const std::string& parent, const std::string& name) const {
        for (auto& o : engine::Engine::Current().Objects())
            if (o->Name() == name && o->Parent() && o->Parent()->Name() == parent && !o->DestroyPending())
                return o.get();
        return nullptr;
    }
    // A user-interface element's rectangle in window pixels.
    engine::Rect ScreenRect(const engine::SceneObject* element) const {
        return engine::Canvas::Of(element)->ScreenRectOf(element);
    }
    // Pixels per canvas unit.
    float Scale(const engine::SceneObject* element) const { return engine::Canvas::Of(element)->Scale(); }

    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (auto& ev : runner.engine().Get<engine::Analytics>().Events()) out.push_back(ev.name);
        return out;
    }

    engine::HeadlessRunner runner;
};

}  // namespace level_scene_test
