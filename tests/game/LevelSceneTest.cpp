// The level scene as it is built and wired: the board fits between the top
// panel and the booster row for every board shape the level files allow, on
// an upright and on other window shapes; the parts that do not fit a level
// leave; the pause button and Escape open and close the pause window; a
// level that cannot be prepared sends the player back to the start scene; a
// booster with none left leads to the purchase pop-up and, without rubies,
// to the shop, and a purchase activates it; the defeat window's replay
// button plays the level again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/game/LevelDefeat.h"
#include "game/component/game/LevelPause.h"
#include "game/component/game/TileBackground.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/DataManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Game::TileBackground;
using App::Managers::DataManager;
using engine::Rect;

struct Shape {
    int columns, rows, tileSize;
};
struct Window {
    int width, height;
};

// The board's frame on screen: every framed cell, with the rim a quarter of
// a cell beyond it.
Rect FrameOnScreen(const Shape& shape) {
    engine::Camera* camera = engine::Camera::Main();
    const float cell = TileBackground::CellSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int c = 0; c < shape.columns; ++c)
        for (int r = 0; r < shape.rows; ++r) {
            const engine::Vec2 p = TileBackground::GetPosition(c, r);
            for (float dx : {-0.75f, 0.75f})
                for (float dy : {-0.75f, 0.75f}) {
                    const engine::Vec3 s = camera->WorldToScreenPoint({p.x + dx * cell, p.y + dy * cell, 0});
                    x0 = std::min(x0, s.x);
                    x1 = std::max(x1, s.x);
                    y0 = std::min(y0, s.y);
                    y1 = std::max(y1, s.y);
                }
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr Window kWindows[] = {{270, 480}, {640, 360}, {400, 400}};

TEST(LevelScene, TheBoardTakesItsRoomForEveryBoardShape) {
    // The smallest and largest boards the level check lets through, thin
    // ones, and the shipped sizes; small windows keep the frames cheap.
    const Shape shapes[] = {{2, 1, 3},   {3, 3, 3},  {4, 5, 4},  {6, 7, 5},
                            {12, 12, 5}, {1, 12, 4}, {12, 1, 4}, {12, 3, 3}};
    ASSERT_EQ(App::Entity::LevelCheck::MaxSide, 12);
    for (const Window& w : kWindows) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::to_string(shape.columns) + " x " + std::to_string(shape.rows) + " of " +
                         std::to_string(shape.tileSize) + " in " + std::to_string(w.width) + " x " +
                         std::to_string(w.height));
            LevelSceneRun run(w.width, w.height);
            nlohmann::json change = {{"available", std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}}};
            if (shape.tileSize == 3) change["available"] = {2, 3, 4, 5, 6, 7};
            run.HandIn(LevelJson(shape.columns, shape.rows, shape.tileSize, change));
            run.runner.LoadScene(App::Scenes::LevelScene::kName);
            run.runner.Frames(2);  // the level is set and the camera fitted
            ASSERT_EQ(run.Board()->Count(), shape.columns * shape.rows);

            const Rect frame = FrameOnScreen(shape);
            const Rect room = run.ScreenRect(run.Find("BoardRoom"));
            EXPECT_GE(frame.x, room.x - 0.5f);
            EXPECT_GE(frame.y, room.y - 0.5f);
            EXPECT_LE(frame.x + frame.w, room.x + room.w + 0.5f);
            EXPECT_LE(frame.y + frame.h, room.y + room.h + 0.5f);
            // It uses the room: the frame of its area (at least 3 × 3 cells)
            // reaches the room's sides or its top and bottom.
            const float cellPx = frame.w / (static_cast<float>(shape.columns) + 0.5f);
            const float areaW = cellPx * (std::max(shape.columns, 3) + 0.5f);
            const float areaH = cellPx * (std::max(shape.rows, 3) + 0.5f);
            EXPECT_TRUE(areaW >= room.w * 0.99f || areaH >= room.h * 0.99f)
                << "frame " << areaW << " x " << areaH << " in a room of " << room.w << " x " << room.h;
        }
    }
}

TEST(LevelScene, TheBoardsRoomLiesBetweenThePanelsOnEveryWindowShape) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        LevelSceneRun run(w.width, w.height);
        run.HandIn(LevelJson(3, 3, 3,
                             {{"hasBonus", true},
                              {"bonusStartValue", 2},
                              {"bonusHoldTime", 5},
                              {"bonusDownTime", 5},
                              {"booster", 6}}));
        run.runner.LoadScene(App::Scenes::LevelScene::kName);
        ASSERT_TRUE(run.RunUntilPlaying(15));  // the panels have slid into place
        run.runner.Seconds(0.5f);
        const float margin = 40 * run.Scale(run.Find("Top"));
        const Rect room = run.ScreenRect(run.Find("BoardRoom"));
        EXPECT_GE(room.x, margin - 0.5f);
        EXPECT_GE(room.y, margin - 0.5f);
        EXPECT_LE(room.y + room.h, w.height - margin + 0.5f);
        // Upright (or square), the panels stand above the room and the
        // booster row below it; in a landscape window all stand on its right.
        const bool landscape = w.width > w.height;
        if (!landscape) {
            EXPECT_LE(room.x + room.w, w.width - margin + 0.5f);
        }
        for (const char* above : {"Pause", "Score", "Turns", "ScoreBar", "Bonus"}) {
            const Rect r = run.ScreenRect(run.Find(above));
            if (landscape) {
                EXPECT_GE(r.x, room.x + room.w - 0.5f) << above;
            } else {
                EXPECT_LE(r.y + r.h, room.y) << above;
            }
            EXPECT_GE(r.y, margin - 0.5f) << above;
            EXPECT_GE(r.x, margin - 0.5f) << above;
            EXPECT_LE(r.x + r.w, w.width - margin + 0.5f) << above;
        }
        const Rect boosters = run.ScreenRect(run.Find("Boosters"));
        if (landscape) {
            EXPECT_GE(boosters.x, room.x + room.w - 0.5f) << "Boosters";
        } else {
            EXPECT_LE(room.y + room.h, boosters.y) << "Boosters";
        }
        for (auto& button : run.Manager()->boosters->Buttons()) {
            const Rect r = run.ScreenRect(button.Get());
            EXPECT_LE(r.y + r.h, w.height - margin + 0.5f);
            // Touch targets of at least 120 units.
            EXPECT_GE(r.w, 120 * run.Scale(button.Get()) - 0.5f);
        }
    }
}

struct Parts {
    const char* name;
    nlohmann::json change;
    bool turns, time, bonus, boosters;
};

TEST(LevelScene, ThePartsThatDoNotFitTheLevelLeaveTheScreen) {
    const Parts cases[] = {
        {"turns, nothing else", {{"type", 0}}, true, false, false, false},
        {"time with multiplier and two boosters",
         {{"type", 1},
          {"time", 30},
          {"hasBonus", true},
          {"bonusStartValue", 2},
          {"bonusHoldTime", 3},
          {"bonusDownTime", 3},
          {"booster", 3}},
         false,
         true,
         true,
         true},
    };
    for (const Parts& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSceneRun run(270, 480);
        run.HandIn(LevelJson(3, 3, 3, c.change));
        run.runner.LoadScene(App::Scenes::LevelScene::kName);
        run.runner.Frames(3);
        EXPECT_EQ(run.Find("Turns") != nullptr, c.turns);
        EXPECT_EQ(run.Find("Time") != nullptr, c.time);
        EXPECT_EQ(run.Find("Bonus") != nullptr, c.bonus);
        EXPECT_EQ(run.Find("Boosters") != nullptr, c.boosters);
        if (c.boosters) {
            EXPECT_EQ(run.Manager()->boosters->Buttons().size(), 2u);
        }
    }
}

// The limit banner is a band across the screen: while it slides in, stays
// and leaves, its edges on screen only ever move the way it travels; no edge
// of it swings back into view past the end of a slide.
TEST(LevelScene, TheLimitBannerSpansTheScreenAndNoEdgeSwingsBackIntoView) {
    for (const Window w : {Window{270, 480}, Window{480, 270}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        LevelSceneRun run(w.width, w.height);
        run.HandIn(LevelJson(3, 3, 3, {{"turn", 10}}));
        run.runner.LoadScene(App::Scenes::LevelScene::kName);
        engine::SceneObject* band = nullptr;
        ASSERT_TRUE(run.runner.RunUntil([&] { return (band = run.Find("TurnBanner")) != nullptr; }, 5));
        const float width = static_cast<float>(w.width);
        float left = width, right = width;  // the visible part, before it comes
        bool covered = false;
        while (!run.Playing() && run.runner.engine().GameTimeExact() < 20) {
            run.runner.Frames(1);
            const Rect r = run.ScreenRect(band);
            if (r.x >= width || r.x + r.w <= 0) continue;  // off screen
            const float seenLeft = std::max(r.x, 0.0f), seenRight = std::min(r.x + r.w, width);
            EXPECT_LE(seenLeft, left + 0.5f);
            EXPECT_LE(seenRight, right + 0.5f);
            left = seenLeft;
            right = seenRight;
            covered = covered || (seenLeft <= 0 && seenRight >= width);
        }
        EXPECT_TRUE(run.Playing());
        EXPECT_TRUE(covered) << "the band spans the screen while it stays";
    }
}

TEST(LevelScene, ThePauseButtonAndEscapeOpenThePauseWindow) {
    LevelSceneRun run(270, 480);
    run.HandIn(LevelJson(3, 3, 3, {{"turn", 10}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    auto* window = run.Find("PauseWindow")->GetComponent<App::Component::Game::LevelPause>();
    auto& e = run.runner.engine();

    run.runner.Tap(run.Find("Pause"));
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(window->IsPaused());
    EXPECT_EQ(e.TimeScale(), 0.0f);
    EXPECT_EQ(window->Object()->LocalScale().x, 1.0f);
    run.runner.Tap(run.Find("Continue"));
    run.runner.Seconds(0.5f);
    EXPECT_FALSE(window->IsPaused());
    EXPECT_EQ(e.TimeScale(), 1.0f);

    run.runner.PressEscape();
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(window->IsPaused());
    run.runner.PressEscape();  // as a tap on the backdrop
    run.runner.Seconds(0.5f);
    EXPECT_FALSE(window->IsPaused());
    EXPECT_EQ(e.TimeScale(), 1.0f);
    std::vector<std::string> pauses;
    for (auto& name : run.Logged())
        if (name == "game_pause") pauses.push_back(name);
    EXPECT_EQ(pauses.size(), 2u);
}

TEST(LevelScene, ALevelThatCannotBePreparedSendsThePlayerToTheMainMenu) {
    LevelSceneRun run(270, 480);
    run.HandIn(LevelJson(3, 3, 7));
    testing::internal::CaptureStderr();
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    int hides = 0;
    engine::Subscription id = App::Services::SceneLoader::OnHide.Subscribe([&] { ++hides; });
    const bool back = run.runner.RunUntil([&] { return hides == 1; }, 5);
    id.Reset();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back);
    EXPECT_NE(said.find("test level"), std::string::npos) << said;
    EXPECT_NE(said.find("tileSize"), std::string::npos) << said;
    // The handed-in level is used up: the next level played is the game's own.
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), App::Scenes::MainMenuScene::kName);
    EXPECT_FALSE(run.runner.Store().HasKey("test_level"));
}

TEST(LevelScene, ABoosterWithNoneLeftLeadsToThePurchaseAndThePurchaseActivatesIt) {
    LevelSceneRun run(270, 480);
    // Freeze is the only booster: it is offered without a choice.
    run.HandIn(LevelJson(3, 3, 3,
                         {{"turn", 20},
                          {"booster", 2},
                          {"hasBonus", true},
                          {"bonusStartValue", 2},
                          {"bonusHoldTime", 3},
                          {"bonusDownTime", 3}}));
    auto& data = DataManager::Instance();
    data.GetUserBooster("freeze").count = 0;
    data.SaveProgress();
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    auto* button = run.Manager()->boosters->GetBoosterByKey("freeze");
    ASSERT_NE(button, nullptr);
    auto* purchase = run.Find("PurchaseWindow");
    auto* shop = run.Find("ShopWindow");

    // No rubies: the purchase pop-up gives way to the shop.
    run.runner.Tap(button->Object());
    run.runner.Seconds(0.7f);
    EXPECT_EQ(purchase->LocalScale().x, 1.0f);
    run.runner.Tap(run.FindUnder("PurchaseWindow", "Buy"));
    run.runner.Seconds(0.8f);
    EXPECT_EQ(purchase->LocalScale().x, 0.0f);
    EXPECT_EQ(shop->LocalScale().x, 1.0f);
    run.runner.Tap(run.FindUnder("ShopWindow", "Close"));
    run.runner.Seconds(0.5f);
    EXPECT_EQ(shop->LocalScale().x, 0.0f);
    EXPECT_EQ(run.runner.engine().TimeScale(), 1.0f);

    // With the price in rubies the booster is bought and works at once.
    const int price = data.GetBooster("freeze")->oneCost;
    data.AddRuby(price);
    run.runner.Tap(button->Object());
    run.runner.Seconds(0.7f);
    run.runner.Tap(run.FindUnder("PurchaseWindow", "Buy"));
    run.runner.Seconds(0.1f);
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(data.Progress().Ruby(), 0);
    EXPECT_EQ(data.GetUserBooster("freeze").count, 0);
}

TEST(LevelScene, TheDefeatWindowsReplayButtonPlaysTheLevelAgain) {
    LevelSceneRun run(270, 480);
    const std::string level = LevelJson(3, 3, 3, {{"turn", 1}, {"stars", {500, 600, 700}}});
    run.HandIn(level);
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    run.TapPair();
    auto* window = run.Manager()->levelDefeat.Get();
    ASSERT_TRUE(run.runner.RunUntil([&] { return window->Object()->LocalScale().x >= 1.0f; }, 15));
    engine::Ref<GameManager> first = run.Manager();

    run.HandIn(level);  // replay plays what the store hands in, as a start does
    int hides = 0;
    engine::Subscription id = App::Services::SceneLoader::OnHide.Subscribe([&] { ++hides; });
    run.runner.Tap(run.FindUnder("DefeatWindow", "Replay"));
    const bool reloaded = run.runner.RunUntil([&] { return hides == 1; }, 5);
    id.Reset();
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(first);  // the old scene is gone with its manager
    ASSERT_TRUE(run.RunUntilPlaying(15));
    EXPECT_EQ(run.Manager()->score, 0);
    // The replayed board takes taps like the first one did.
    run.TapPair();
    EXPECT_TRUE(run.runner.RunUntil([&] { return run.Manager()->score == 30; }, 3));
}

}  // namespace
}  // namespace level_scene_test
