// A level played with the keyboard alone, and a level that pauses itself
// when the window loses the player's attention, also when that happens while
// it comes in or while a pop-up closes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "game/component/game/LevelPause.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

TEST(KeyboardPlay, ArrowsAndEnterFindThePair) {
    LevelSceneRun run(540, 960);
    run.HandIn(LevelJson(3, 3, 3, {{"turn", 10}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    auto& nav = run.runner.engine().Get<engine::FocusNavigator>();

    run.runner.PressKey(engine::Key::Down);  // shows the focus
    ASSERT_NE(nav.Focused(), nullptr);
    for (int slot : run.SlotsOf(run.Board()->PairValue())) {
        engine::SceneObject* target = run.TileObject(slot);
        // Walk towards the tile, one arrow at a time, as a player would.
        for (int step = 0; step < 30 && nav.Focused() != target; ++step) {
            engine::Vec2 from = run.runner.ScreenPointOf(nav.Focused());
            engine::Vec2 to = run.runner.ScreenPointOf(target);
            engine::Vec2 d = to - from;
            engine::Key key = std::fabs(d.y) > std::fabs(d.x)
                                  ? (d.y > 0 ? engine::Key::Down : engine::Key::Up)
                                  : (d.x > 0 ? engine::Key::Right : engine::Key::Left);
            run.runner.PressKey(key);
        }
        ASSERT_EQ(nav.Focused(), target);
        run.runner.PressKey(engine::Key::Enter);
        run.runner.Frames(1);
    }
    run.runner.Seconds(1);
    EXPECT_GT(run.Manager()->score, 0) << "the pair was found by keys alone";
}

TEST(KeyboardPlay, LosingTheWindowPausesATimedLevelUntilThePlayerGoesOn) {
    LevelSceneRun run(540, 960);
    run.HandIn(LevelJson(3, 3, 3, {{"type", 1}, {"time", 30}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    auto* window = run.Find("PauseWindow")->GetComponent<App::Component::Game::LevelPause>();
    auto& e = run.runner.engine();

    run.runner.SetFocus(false);
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(window->IsPaused());
    EXPECT_EQ(e.TimeScale(), 0.0f);
    const float gameTime = e.GameTime();
    run.runner.SetFocus(true);
    run.runner.Seconds(3);
    EXPECT_TRUE(window->IsPaused()) << "coming back does not resume by itself";
    EXPECT_EQ(e.GameTime(), gameTime);

    run.runner.PressEscape();
    run.runner.Seconds(0.5f);
    EXPECT_FALSE(window->IsPaused());
    EXPECT_EQ(e.TimeScale(), 1.0f);
}

TEST(KeyboardPlay, AWindowLostBeforePlayBeginsPausesTheLevelAsPlayBegins) {
    // The player taps Start and turns away while the level still comes in:
    // the countdown must not run without them once the board is drawn.
    LevelSceneRun run(540, 960);
    run.HandIn(LevelJson(3, 3, 3, {{"type", 1}, {"time", 30}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    run.runner.Frames(2);
    ASSERT_EQ(run.Manager()->GetStatus(), Status::None);
    run.runner.SetFocus(false);
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Manager()->GetStatus() == Status::Start; }, 15));
    auto* window = run.Find("PauseWindow")->GetComponent<App::Component::Game::LevelPause>();
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(window->IsPaused());
    const float gameTime = run.runner.engine().GameTime();
    run.runner.Seconds(5);
    EXPECT_EQ(run.runner.engine().GameTime(), gameTime);
    run.runner.SetFocus(true);
}

TEST(KeyboardPlay, AWindowLostWhileAPopUpClosesPausesTheLevelOnceItHasGone) {
    // The player closes a pop-up and turns away within the 0.3 s it takes
    // to shrink: once it has gone the level pauses instead of running on.
    // Coming back meanwhile, or going on from that pause window without the
    // focus (where clicks reach a window without it), plays on.
    const struct {
        const char* name;
        std::function<void(LevelSceneRun&)> open, close;
    } cases[] = {
        {"the pause window's Continue", [](LevelSceneRun& run) { run.runner.PressEscape(); },
         [](LevelSceneRun& run) { run.runner.Tap(run.FindUnder("PauseWindow", "Continue")); }},
        {"the purchase pop-up's close",
         [](LevelSceneRun& run) {
             run.Find("PurchaseWindow")
                 ->GetComponent<App::Component::Booster::PurchaseBooster>()
                 ->Open("freeze");
         },
         [](LevelSceneRun& run) { run.runner.Tap(run.FindUnder("PurchaseWindow", "Close")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSceneRun run(540, 960);
        run.HandIn(LevelJson(3, 3, 3, {{"type", 1}, {"time", 30}}));
        run.runner.LoadScene(App::Scenes::LevelScene::kName);
        ASSERT_TRUE(run.RunUntilPlaying(15));
        auto* pause = run.Find("PauseWindow")->GetComponent<App::Component::Game::LevelPause>();
        auto& e = run.runner.engine();

        // Away and back while it shrinks: play goes on.
        c.open(run);
        run.runner.Seconds(0.7f);
        c.close(run);
        run.runner.Seconds(0.1f);
        run.runner.SetFocus(false);
        run.runner.Seconds(0.1f);
        run.runner.SetFocus(true);
        run.runner.Seconds(0.5f);
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_EQ(e.TimeScale(), 1.0f);

        // Away for good while it shrinks: paused once it has gone.
        c.open(run);
        run.runner.Seconds(0.7f);
        c.close(run);
        run.runner.Seconds(0.1f);
        run.runner.SetFocus(false);
        run.runner.Seconds(0.8f);
        EXPECT_TRUE(pause->IsPaused());
        const float gameTime = e.GameTime();
        run.runner.Seconds(5);
        EXPECT_EQ(e.GameTime(), gameTime) << "the countdown waits for the player";

        // Continue without the focus: the level plays on.
        run.runner.Tap(run.FindUnder("PauseWindow", "Continue"));
        run.runner.Seconds(0.6f);
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_GT(e.GameTime(), gameTime);
        run.runner.SetFocus(true);
    }
}

}  // namespace
}  // namespace level_scene_test
