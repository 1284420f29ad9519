// The level scene for the level-play tests, on the headless runner's virtual
// clock, built by the scene's own builder, with handles on its parts: the
// board, the game manager, the turn and time displays, the four banners,
// the multiplier bar, the score bar with its three marks, the score and goal
// counters, the booster panel and the pause button (whose clicks are
// counted). The analytics events tell which result the level reached.
//
// `Build` makes the screen; the manager starts on the next frame, reading
// the level from the "test_level" key when a test has set one. The parts a
// level does not use leave when it is set, as in the game. Taps go to the
// tiles the way the world raycaster delivers them, and only while the board
// lets taps through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/testing/TestSeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Pool.h"
#include "game/component/common/TextTimer.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/game/BonusEffect.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/BonusTime.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/GameField.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/LayerInfo.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/ScoreSlider.h"
#include "game/component/game/StarImage.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/entity/Level.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

namespace play_test {

using App::Component::Common::Counter;
using App::Component::Common::Pool;
using App::Component::Common::TextTimer;
using App::Component::Common::UpRiseAnimation;
using App::Component::Game::BonusEffect;
using App::Component::Game::BonusSlider;
using App::Component::Game::BonusTime;
using App::Component::Game::BonusTurn;
using App::Component::Game::Booster;
using App::Component::Game::Boosters;
using App::Component::Game::GameField;
using App::Component::Game::GameTime;
using App::Component::Game::GameTurn;
using App::Component::Game::LayerInfo;
using App::Component::Game::ScoreSlider;
using App::Component::Game::StarImage;
using App::Component::Game::Tile;
using App::Component::Game::TileBackground;
using App::Entity::Level;
using App::Managers::GameManager;
using Status = GameManager::StatusList;

constexpr float kFrame = 1.0f / 60.0f;

// A 3 × 3 board of tiles, no chances, stars at 10, 40 and 100 points, a pair
// worth 10 and a single tile worth 5.
inline Level SmallLevel(Level::Types type = Level::Turn) {
    Level level;
    level.key = "1";
    level.columns = 3;
    level.rows = 3;
    level.field = std::vector<int>(9, 1);
    level.tileSize = 3;
    level.type = type;
    level.turn = type == Level::Turn ? 3 : 0;
    level.time = type == Level::Time ? 30 : 0;
    level.stars = {10, 40, 100};
    level.pairScore = 10;
    level.tileScore = 5;
    return level;
}

// The seed of a randomized test (engine/testing/TestSeed.h).
inline unsigned long long TestSeed() {
    return engine::TestSeed("level play");
}

class LevelScreen {
  public:
    explicit LevelScreen(unsigned long long seed = 1)
        : runner(engine::HeadlessRunner::Options{.seed = seed}) {
        // The level's events are read from the analytics client.
        EXPECT_TRUE(App::Testing::StartAnalytics([this] { runner.Frames(1); }).IsActive());
        // A player who has met every tutorial and first word: their own tests ask for them.
        for (const char* key : {"tutorial_search", "tutorial_time", "tutorial_fail", "tutorial_bonus",
                                "tutorial_freeze", "tutorial_help", "tutorial_x2"})
            runner.Store().SetInt(key, 1);
        for (const auto& word : App::Component::Game::FirstWord::Words())
            runner.Store().SetInt(App::Component::Game::FirstWord::StoreKey(word.mechanic), 1);
    }

    engine::Engine& engine() { return runner.engine(); }

    // Makes the screen: the level scene itself, built by its section
    // builders. The manager starts (and reads its level) on the next frame.
    void Build() {
        // Built directly rather than loaded: no other scene is registered,
        // so a level that sends the player back leaves the screen in place.
        App::Scenes::LevelScene::Build();
        manager = GameManager::instance.Get();
        board = manager->gameField.Get();
        top = manager->top.Get();
        screen = top->Parent();
        effects = engine::SceneObject::FindWithTag("CanvasEffect");
        pause = manager->pauseButton.Get();
        _pauseClicked = pause->onClick.Subscribe([this] { ++pauseClicks; });
        turn = manager->turn.Get();
        turnText = turn->Object()->GetComponent<engine::Text>();
        timer = manager->timer.Get();
        timerText = timer->Object()->GetComponent<TextTimer>();
        turnInfo = manager->gameTurnInfo.Get();
        timeInfo = manager->gameTimeInfo.Get();
        failInfo = manager->gameFailInfo.Get();
        completeInfo = manager->gameCompleteInfo.Get();
        bonusSlider = manager->bonusSlider.Get();
        bonusBar = bonusSlider->slider.Get();
        frost = bonusSlider->freeze.Get();
        bonusText = bonusSlider->text.Get();
        scoreSlider = manager->scoreSlider.Get();
        scoreBar = scoreSlider->Object()->GetComponent<engine::Slider>();
        for (const auto& mark : scoreSlider->stars) marks.push_back(mark->GetComponent<StarImage>());
        scoreCounter = manager->scoreCounter.Get();
        goalCounter = manager->goalCounter.Get();
        boosterPanel = manager->boosters.Get();
    }

    // Builds the screen for `level` handed in through "test_level" and runs
    // until play has begun (or the manager gave up).
    bool Play(const Level& level, float maxSeconds = 30) {
        runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
        Build();
        return RunUntil([&] { return manager->GetStatus() == Status::Start; }, maxSeconds);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return runner.RunUntil(done, seconds, kFrame);
    }
    void Seconds(float s) { runner.Seconds(s, kFrame); }
    void Frames(int n) { runner.Frames(n, kFrame); }

    // Play is waiting for a tap: no success under way.
    bool Idle() const { return board->TapsEnabled() && manager->GetStatus() == Status::Start; }
    bool Settle(float seconds = 5) {
        return RunUntil([&] { return Idle(); }, seconds);
    }

    Tile* TileAt(int slot) const { return board->Tiles()[static_cast<size_t>(slot)].Get(); }
    std::vector<int> PairSlots() const {
        std::vector<int> out;
        const auto& pieces = board->Pieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] == board->PairValue()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Two ordinary slots that do not match.
    std::pair<int, int> WrongSlots() const {
        const auto& pieces = board->Pieces();
        std::vector<int> singles;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i] != board->PairValue() && pieces[i] != "joker" && pieces[i] != "bomb")
                singles.push_back(static_cast<int>(i));
        return {singles.at(0), singles.at(1)};
    }
    bool Tap(int slot) {
        Tile* tile = TileAt(slot);
        if (!board->TapsEnabled() || !tile) return false;
        tile->OnPointerDown({});
        return true;
    }
    // Taps both tiles of the pair (the first pick, then the match).
    void TapPair() {
        auto slots = PairSlots();
        ASSERT_EQ(slots.size(), 2u);
        ASSERT_TRUE(Tap(slots[0]));
        ASSERT_TRUE(Tap(slots[1]));
    }
    void TapWrong() {
        auto [a, b] = WrongSlots();
        ASSERT_TRUE(Tap(a));
        ASSERT_TRUE(Tap(b));
    }

    // The names of the analytics events logged so far, with their "level_id".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : engine().Get<engine::Analytics>().Events()) {
            std::string line = e.name;
            if (e.params.contains("level_id")) line += ":" + e.params["level_id"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
    bool Logged(const std::string& name) {
        auto events = Events();
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    }

    // The button of a booster on the panel, or nullptr.
    Booster* ButtonOf(Booster::TypeList type) const {
        if (!boosterPanel) return nullptr;
        for (const auto& button : boosterPanel->Buttons())
            if (button)
                if (auto* booster = button->GetComponent<Booster>(); booster && booster->type == type)
                    return booster;
        return nullptr;
    }

    engine::HeadlessRunner runner;
    Boosters* boosterPanel = nullptr;
    engine::SceneObject* effects = nullptr;
    engine::SceneObject* screen = nullptr;
    GameManager* manager = nullptr;
    GameField* board = nullptr;
    engine::SceneObject* top = nullptr;
    engine::Button* pause = nullptr;
    int pauseClicks = 0;
    GameTurn* turn = nullptr;
    GameTime* timer = nullptr;
    TextTimer* timerText = nullptr;
    engine::Text* turnText = nullptr;
    LayerInfo *turnInfo = nullptr, *timeInfo = nullptr, *failInfo = nullptr, *completeInfo = nullptr;
    BonusSlider* bonusSlider = nullptr;
    engine::Slider* bonusBar = nullptr;
    engine::Image* frost = nullptr;
    engine::Text* bonusText = nullptr;
    ScoreSlider* scoreSlider = nullptr;
    engine::Slider* scoreBar = nullptr;
    std::vector<StarImage*> marks;
    Counter *scoreCounter = nullptr, *goalCounter = nullptr;

  private:
    engine::Subscription _pauseClicked;
};

}  // namespace play_test
