// The level sequence as a player meets it, played by tapping the real tiles
// of a hand-built level screen: the opening, the statuses, the end test that
// waits while a pair resolves, Escape in each status, and the results.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

TEST(GameManagerPlay, TheOpeningSlidesThePanelsInShowsTheLimitAndDrawsTheBoard) {
    LevelScreen s;
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    s.Build();
    const engine::Vec3 rest = s.top->LocalPosition();
    int starts = 0;
    engine::Subscription listen = GameManager::OnStart.Subscribe([&] { ++starts; });
    s.Frames(1);

    // Prepared: the level read, the panels moved off, the goal shown at once.
    EXPECT_EQ(s.manager->level.key, "1");
    EXPECT_EQ(s.manager->GetStatus(), Status::None);
    EXPECT_FLOAT_EQ(s.top->LocalPosition().y, rest.y + 300);
    EXPECT_EQ(s.goalCounter->Value(), 10);
    EXPECT_EQ(s.turnInfo->infoText->GetText(), "3");
    EXPECT_EQ(s.Events(), std::vector<std::string>{"game_start:1"});
    // The level has no multiplier: its bar went when the level was set.
    s.Frames(1);
    EXPECT_FALSE(s.manager->bonusSlider);

    s.Seconds(0.1f + 0.45f);
    EXPECT_FLOAT_EQ(s.top->LocalPosition().y, rest.y);
    // The turn banner slides in after the first second; the time banner never moves.
    s.Seconds(1.0f);
    EXPECT_LT(s.turnInfo->Object()->LocalPosition().x, s.turnInfo->startPosition.x);
    EXPECT_FLOAT_EQ(s.timeInfo->Object()->LocalPosition().x, s.timeInfo->startPosition.x);
    EXPECT_EQ(s.manager->GetStatus(), Status::None);

    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 20));
    EXPECT_FLOAT_EQ(s.turnInfo->Object()->LocalPosition().x, s.turnInfo->hidePosition.x);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(s.PairSlots().size(), 2u);
    EXPECT_TRUE(s.Idle());
}

// A tap or a key during the opening cuts it short at any of its moments:
// the panels stand home, the banner has left, every tile stands at full
// size, and play begins within a few frames, long before the opening would
// have ended. The Escape that cut it opens the pause window then.
TEST(GameManagerPlay, ATapOrAKeyCutsTheOpeningShortAndAnEscapePausesOnceItHas) {
    enum class Press { Tap, Space, Escape };
    struct Case {
        const char* moment;
        float after;  // seconds into the opening
        Press press;
    };
    const Case cases[] = {
        {"panels sliding", 0.3f, Press::Tap},   {"banner in", 2.2f, Press::Space},
        {"banner in", 2.2f, Press::Escape},     {"tiles growing", 4.4f, Press::Tap},
        {"tiles growing", 4.4f, Press::Escape}, {"panels sliding", 0.3f, Press::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + " " + std::to_string(static_cast<int>(c.press)));
        LevelScreen s;
        Level level = SmallLevel();
        level.delayTime = 0.1f;  // the tiles grow in over about a second
        s.runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
        s.Build();
        const engine::Vec3 home = s.top->LocalPosition();
        s.Frames(1);
        s.Seconds(c.after);
        ASSERT_EQ(s.manager->GetStatus(), Status::None);
        switch (c.press) {
            case Press::Tap:
                s.runner.TapScreen({20, 480});
                break;
            case Press::Space:
                s.runner.PressKey(engine::Key::Space);
                break;
            case Press::Escape:
                s.runner.PressEscape();
                break;
        }
        ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 0.2f));
        EXPECT_FLOAT_EQ(s.top->LocalPosition().y, home.y);
        // Off screen: gone, or never come.
        const float bannerX = s.turnInfo->Object()->LocalPosition().x;
        EXPECT_TRUE(bannerX == s.turnInfo->hidePosition.x || bannerX == s.turnInfo->startPosition.x)
            << bannerX;
        for (const auto& tile : s.board->Tiles()) EXPECT_FLOAT_EQ(tile->Object()->LocalScale().x, 1.0f);
        EXPECT_EQ(s.pauseClicks, c.press == Press::Escape ? 1 : 0);
        if (c.press != Press::Escape) {
            s.Frames(1);
            EXPECT_TRUE(s.Idle());
        }
    }
}

TEST(GameManagerPlay, TheLastTurnEndsTheLevelOnlyOnceTheBoardHasRefilled) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 1;
    ASSERT_TRUE(s.Play(level));
    // A wrong pick costs no turn.
    s.TapWrong();
    s.Seconds(0.5f);
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    EXPECT_EQ(s.turn->Value(), 1);

    s.TapPair();
    EXPECT_TRUE(s.turn->IsOver());
    EXPECT_EQ(s.manager->GetStatus(), Status::Pause);
    // The pair resolves over several frames; the level cannot end meanwhile.
    int pausedFrames = 0;
    while (s.manager->GetStatus() == Status::Pause && pausedFrames < 600) {
        EXPECT_FALSE(s.Logged("game_finished"));
        s.Frames(1);
        ++pausedFrames;
    }
    EXPECT_GT(pausedFrames, 10);
    // NextTurn set the status back to Start; the end test sees it next frame.
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    s.Frames(1);
    EXPECT_EQ(s.manager->GetStatus(), Status::Stop);
    EXPECT_TRUE(s.Logged("game_finished:1"));
    EXPECT_FALSE(s.board->TapsEnabled());

    // One pair scored 10: the first star. The success banner, then the win.
    EXPECT_EQ(s.manager->score, 10);
    EXPECT_EQ(s.manager->star, 1);
    ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_win"); }, 10));
    EXPECT_FLOAT_EQ(s.failInfo->Object()->LocalPosition().x, s.failInfo->startPosition.x);
    EXPECT_FLOAT_EQ(s.completeInfo->Object()->LocalPosition().x, s.completeInfo->hidePosition.x);
    EXPECT_EQ(s.Events(), (std::vector<std::string>{"game_start:1", "game_finished:1", "game_win:1"}));
    EXPECT_FALSE(s.manager->GameSequence().IsRunning());
}

// The tiles can be tapped while they appear. A pair found then is resolved
// before play begins: the level sequence waits for the board's NextTurn, so
// the status is never Start while the pair resolves and the level cannot end
// with the refill under way.
TEST(GameManagerPlay, APairFoundWhileTheTilesAppearResolvesBeforePlayBegins) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 1;
    s.runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
    s.Build();
    int starts = 0;
    engine::Subscription onStart = GameManager::OnStart.Subscribe([&] { ++starts; });
    ASSERT_TRUE(s.RunUntil(
        [&] {
            const auto& tiles = s.board->Tiles();
            return !tiles.empty() &&
                   std::all_of(tiles.begin(), tiles.end(), [](const auto& t) { return t.Get(); });
        },
        10));
    EXPECT_EQ(s.manager->GetStatus(), Status::None);
    s.TapPair();  // the tiles have only begun to grow
    EXPECT_EQ(s.manager->GetStatus(), Status::Pause);
    EXPECT_TRUE(s.turn->IsOver());
    while (s.manager->GetStatus() != Status::Start && s.manager->GetStatus() != Status::Stop) {
        EXPECT_EQ(starts, 0);
        s.Frames(1);
    }
    // Play begins with the refill done and taps back on.
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    EXPECT_TRUE(s.board->TapsEnabled());
    EXPECT_EQ(s.PairSlots().size(), 2u);
    EXPECT_FALSE(s.Logged("game_finished"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_win"); }, 10));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(s.manager->score, 10);
}

TEST(GameManagerPlay, ExtraTurnsPaidWithTheLastTurnKeepTheLevelGoing) {
    LevelScreen s(TestSeed());
    Level level = SmallLevel();
    level.turn = 1;
    level.chanceTurn = 1000;  // every fill wins extra turns, paid at the next success
    ASSERT_TRUE(s.Play(level));
    ASSERT_TRUE(s.Settle());
    s.TapPair();
    const int extra = s.turn->Added();
    ASSERT_GE(extra, 1);
    EXPECT_EQ(s.turn->Value(), 0);
    // The board has refilled long before the label lands: play goes on at 0.
    ASSERT_TRUE(s.Settle());
    EXPECT_GT(s.turn->Added(), 0);
    EXPECT_EQ(s.turnText->GetText(), "0");
    s.Frames(2);
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    ASSERT_TRUE(s.RunUntil([&] { return s.turn->Added() == 0; }, 2));
    EXPECT_EQ(s.turn->Value(), extra);
    EXPECT_EQ(s.turnText->GetText(), std::to_string(extra));
    s.Seconds(1);
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    EXPECT_FALSE(s.Logged("game_finished"));
}

TEST(GameManagerPlay, ATimeLevelThatRunsOutWhileAPairResolvesEndsAfterTheRefill) {
    LevelScreen s;
    Level level = SmallLevel(Level::Time);
    level.time = 1;
    level.stars = {100, 200, 300};
    ASSERT_TRUE(s.Play(level));
    s.Seconds(0.9f);
    s.TapPair();
    ASSERT_EQ(s.manager->GetStatus(), Status::Pause);
    ASSERT_TRUE(s.RunUntil([&] { return s.timerText->IsComplete(); }, 1));
    EXPECT_TRUE(s.timer->IsOver());
    s.Frames(3);
    EXPECT_EQ(s.manager->GetStatus(), Status::Pause);
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() != Status::Pause; }, 5));
    s.Frames(1);
    EXPECT_EQ(s.manager->GetStatus(), Status::Stop);
    // 10 points, no star: the defeat.
    ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_defeat"); }, 10));
    EXPECT_FALSE(s.Logged("game_win"));
    EXPECT_FLOAT_EQ(s.failInfo->Object()->LocalPosition().x, s.failInfo->hidePosition.x);
}

TEST(GameManagerPlay, ATutorialStopsTheClockAndHoldsTheEnd) {
    LevelScreen s;
    Level level = SmallLevel(Level::Time);
    level.time = 1;
    ASSERT_TRUE(s.Play(level));
    s.manager->StartTutorial();
    EXPECT_EQ(s.engine().TimeScale(), 0.0f);
    s.Seconds(3);
    EXPECT_EQ(s.manager->GetStatus(), Status::Tutorial);
    EXPECT_FALSE(s.timer->IsOver());
    s.manager->StopTutorial();
    EXPECT_EQ(s.engine().TimeScale(), 1.0f);
    EXPECT_EQ(s.manager->GetStatus(), Status::Start);
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Stop; }, 2));
}

TEST(GameManagerPlay, EscapeOpensThePauseOnlyWhilePlayRunsOrAPairResolves) {
    struct Case {
        Status status;
        bool clicks;
    };
    const Case cases[] = {
        {Status::Start, true},
        {Status::Pause, true},
        {Status::Tutorial, false},
        {Status::Stop, false},
    };
    for (const auto& c : cases) {
        LevelScreen s;
        Level level = SmallLevel();
        level.turn = 1;
        s.runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
        s.Build();
        switch (c.status) {
            case Status::None:
                s.Frames(2);
                break;
            case Status::Start:
                ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
                break;
            case Status::Pause:
                ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
                s.TapPair();
                break;
            case Status::Tutorial:
                ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
                s.manager->StartTutorial();
                break;
            case Status::Stop:
                ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
                s.TapPair();
                ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Stop; }, 5));
                break;
        }
        ASSERT_EQ(s.manager->GetStatus(), c.status);
        s.runner.PressEscape();
        EXPECT_EQ(s.pauseClicks, c.clicks ? 1 : 0) << static_cast<int>(c.status);
    }
}

}  // namespace
}  // namespace play_test
