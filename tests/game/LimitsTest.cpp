// The turn and time limits: the count-down text, the banners, the draws of
// extra turns and seconds, and the labels in flight that keep a level alive.
#include <gtest/gtest.h>

#include "game/component/common/Fader.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

// The screen without a running level: the manager stays off and a test
// raises the level event and the board's events itself.
class LimitScreen : public LevelScreen {
  public:
    explicit LimitScreen(unsigned long long seed = 1) : LevelScreen(seed) {
        Build();
        manager->SetEnabled(false);
        Frames(1);
    }
    void SetLevel(const Level& level) {
        manager->level = level;
        GameManager::OnSetLevel(level);
        Frames(1);
    }
    std::string TimerText() const { return timerText->Object()->GetComponent<engine::Text>()->GetText(); }
};

TEST(LimitsTextTimer, ShowsTheSecondsRoundedUpAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        int current;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "00:00"},   {0.01f, 1, "00:01"}, {59.2f, 60, "01:00"},        {60, 60, "01:00"},
        {59, 59, "00:59"}, {90, 90, "01:30"},   {3599.5f, 3600, "01:00:00"}, {3725, 3725, "01:02:05"},
        {-3, -3, "00:00"},
    };
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    auto* o = engine::SceneObject::Create("Timer");
    auto* text = o->AddComponent<engine::Text>();
    auto* timer = o->AddComponent<TextTimer>();
    EXPECT_EQ(text->GetText(), "00:00");  // at creation
    for (const auto& c : cases) {
        timer->SetTextValue(c.seconds);
        EXPECT_EQ(timer->current, c.current) << c.seconds;
        EXPECT_EQ(text->GetText(), c.text) << c.seconds;
    }
}

TEST(LimitsTextTimer, TheLastSecondsAreCountedOutInRedWithABeatEach) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    auto* o = engine::SceneObject::Create("Timer");
    auto* text = o->AddComponent<engine::Text>();
    text->color = engine::Color::White();
    auto* timer = o->AddComponent<TextTimer>();
    timer->warnBelow = 5;
    const engine::Color red = timer->warnColor;
    timer->SetStartValue(8);
    timer->SetValue(0);
    const float dt = 0.05f;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) engine.Step(dt);
    };
    run(2.5f);  // 6 seconds shown
    EXPECT_EQ(text->GetText(), "00:06");
    EXPECT_FALSE(timer->IsWarning());
    EXPECT_EQ(text->color, engine::Color::White());
    // Every second from 5 down to 1 swells once, then settles.
    int beats = 0;
    float scale = 1;
    for (int i = 0; i < 400 && !timer->IsComplete(); ++i) {
        engine.Step(dt);
        const float now = o->LocalScale().x;
        if (now > 1.05f && scale <= 1.05f) ++beats;
        scale = now;
        if (timer->current >= 1 && timer->current <= 5) {
            EXPECT_TRUE(timer->IsWarning()) << timer->current;
            EXPECT_EQ(text->color, red) << timer->current;
        }
    }
    EXPECT_EQ(beats, 5);
    // 00:00 keeps the warning; no beat is left running.
    EXPECT_EQ(text->GetText(), "00:00");
    EXPECT_EQ(text->color, red);
    run(0.5f);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);
    // Extra seconds landed: the display is its own colour again.
    timer->SetStartValue(12);
    EXPECT_FALSE(timer->IsWarning());
    EXPECT_EQ(text->color, engine::Color::White());
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);

    // Without the setting (the gift's countdown) it never warns.
    auto* plain = engine::SceneObject::Create("Gift")->AddComponent<TextTimer>();
    plain->SetStartValue(3);
    EXPECT_FALSE(plain->IsWarning());
}

TEST(LimitsTextTimer, CountsDownOnTheGameClockAndHoldsEachSecondUntilItHasRunOut) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    auto* o = engine::SceneObject::Create("Timer");
    auto* text = o->AddComponent<engine::Text>();
    auto* timer = o->AddComponent<TextTimer>();
    timer->SetStartValue(60);
    timer->SetValue(0);
    EXPECT_FALSE(timer->IsComplete());
    const float dt = 0.1f;
    for (int i = 0; i < 9; ++i) engine.Step(dt);
    EXPECT_EQ(text->GetText(), "01:00");
    engine.Step(dt);
    engine.Step(dt);
    EXPECT_EQ(text->GetText(), "00:59");

    // Stopped clock: the count stands.
    engine.SetTimeScale(0);
    for (int i = 0; i < 50; ++i) engine.Step(dt);
    EXPECT_EQ(text->GetText(), "00:59");
    engine.SetTimeScale(1);
    // 58 more seconds show 00:01; the last one runs out only with the count.
    int steps = 0;
    while (text->GetText() != "00:01" && steps < 1000) {
        engine.Step(dt);
        ++steps;
    }
    EXPECT_NEAR(steps * dt, 58.0f, 0.15f);
    EXPECT_FALSE(timer->IsComplete());
    while (!timer->IsComplete() && steps < 1000) {
        EXPECT_EQ(text->GetText(), "00:01");
        engine.Step(dt);
        ++steps;
    }
    EXPECT_NEAR(steps * dt, 59.0f, 0.15f);
    EXPECT_EQ(text->GetText(), "00:00");
    EXPECT_EQ(timer->current, 0);

    // No difference: complete at once.
    timer->SetValue(0);
    EXPECT_TRUE(timer->IsComplete());
    // A start value stops a count under way.
    timer->SetStartValue(10);
    timer->SetValue(0);
    timer->SetStartValue(5);
    EXPECT_TRUE(timer->IsComplete());
    engine.Step(1);
    EXPECT_EQ(text->GetText(), "00:05");
}

TEST(LimitsBanner, NumbersAndTheSlideInStayAndOut) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The banner never shows hours.
    const Case times[] = {{0, "00:00"}, {59, "00:59"}, {90, "01:30"}, {3700, "01:40"}, {-1, "00:00"}};
    LimitScreen s;
    LayerInfo* banner = s.turnInfo;
    auto* text = banner->infoText.Get();
    for (const auto& c : times) {
        banner->SetTime(c.seconds);
        EXPECT_EQ(text->GetText(), c.text) << c.seconds;
    }
    banner->SetTurns(25);
    EXPECT_EQ(text->GetText(), "25");

    // Placed at its start when first active; the scene's settings say where
    // it stops and for how long.
    const float start = banner->startPosition.x, shownAt = banner->showPosition.x,
                gone = banner->hidePosition.x;
    const float slide = banner->duration, stay = banner->freezeTime;
    ASSERT_GT(start, shownAt);
    ASSERT_GT(shownAt, gone);
    EXPECT_EQ(banner->Object()->LocalPosition().x, start);
    auto shown = banner->StartCoroutine(banner->Show());
    s.Seconds(slide / 4);
    const float early = banner->Object()->LocalPosition().x;
    EXPECT_LT(early, start);
    EXPECT_GT(early, shownAt);
    s.Seconds(slide * 0.8f);  // the slide in is over
    EXPECT_FLOAT_EQ(banner->Object()->LocalPosition().x, shownAt);
    s.Seconds(stay - 0.1f);  // still there
    EXPECT_FLOAT_EQ(banner->Object()->LocalPosition().x, shownAt);
    EXPECT_TRUE(shown.IsRunning());
    s.Seconds(0.2f);
    EXPECT_GT(banner->Object()->LocalPosition().x, shownAt);  // in-back: it backs up before it leaves
    s.Seconds(slide);
    EXPECT_FLOAT_EQ(banner->Object()->LocalPosition().x, gone);
    EXPECT_FALSE(shown.IsRunning());
    // The banner came to the front of its parent.
    EXPECT_EQ(banner->Object()->SiblingIndex(), banner->Object()->Parent()->ChildCount() - 1);
}

TEST(LimitsBanner, TheBackdropShowsOnlyForABannerThatHasOne) {
    // The limit banners have no backdrop; the result banners dim the screen.
    LimitScreen s;
    ASSERT_FALSE(s.turnInfo->fader);
    ASSERT_TRUE(s.completeInfo->fader);
    auto* backdropImage = s.completeInfo->fader->Object()->GetComponent<engine::Image>();

    auto plain = s.turnInfo->StartCoroutine(s.turnInfo->Show());
    s.Seconds(2);
    EXPECT_EQ(backdropImage->Alpha(), 0.0f);
    s.Seconds(4);
    EXPECT_FALSE(plain.IsRunning());

    auto dimmed = s.completeInfo->StartCoroutine(s.completeInfo->Show());
    s.Seconds(2);
    EXPECT_GT(backdropImage->Alpha(), 0.0f);
    s.Seconds(4);
    EXPECT_FALSE(dimmed.IsRunning());
    EXPECT_EQ(backdropImage->Alpha(), 0.0f);
}

TEST(LimitsDraws, ExtraTurnsAndSecondsByRoll) {
    struct TurnCase {
        int roll, extra;
    };
    for (auto c : {TurnCase{0, 1}, {69, 1}, {70, 2}, {89, 2}, {90, 3}, {99, 3}})
        EXPECT_EQ(GameTurn::ExtraTurns(c.roll), c.extra) << c.roll;
    struct FactorCase {
        int roll, factor;
    };
    for (auto c : {FactorCase{0, 1}, {49, 1}, {50, 2}, {79, 2}, {80, 3}, {99, 3}})
        EXPECT_EQ(GameTime::Factor(c.roll), c.factor) << c.roll;
    struct SecondsCase {
        int factor;
        float start;
        int seconds;
    };
    const SecondsCase seconds[] = {
        {1, 2.0f, 2}, {2, 2.0f, 4}, {3, 2.0f, 6},  // no hold time: 2 s a bonus
        {1, 1.5f, 2}, {2, 1.5f, 3}, {3, 1.5f, 5},  // ceilings of 1.5, 3, 4.5
        {3, 0.3f, 1},                              // 0.90000004
        {3, 1.1f, 4},                              // 3.3000002
        {2, 2.5f, 5},                              // already whole: unchanged
    };
    for (const auto& c : seconds)
        EXPECT_EQ(GameTime::ExtraSeconds(c.factor, c.start), c.seconds) << c.factor << " x " << c.start;

    // The base amount of a time bonus comes from the level.
    LimitScreen s;
    Level level = SmallLevel(Level::Time);
    level.bonusHoldTime = 0;
    s.SetLevel(level);
    EXPECT_EQ(s.timer->BonusStart(), 2.0f);
    level.bonusHoldTime = 1.5f;
    s.SetLevel(level);
    EXPECT_EQ(s.timer->BonusStart(), 1.5f);
}

TEST(LimitsTurn, TheLimitOfTheOtherTypeRemovesItself) {
    {
        LimitScreen s;
        s.SetLevel(SmallLevel(Level::Turn));
        EXPECT_TRUE(s.manager->turn);
        EXPECT_FALSE(s.manager->timer);
        EXPECT_EQ(s.turnText->GetText(), "3");
    }
    {
        LimitScreen s;
        s.SetLevel(SmallLevel(Level::Time));
        EXPECT_FALSE(s.manager->turn);
        EXPECT_TRUE(s.manager->timer);
        EXPECT_EQ(s.TimerText(), "00:30");
    }
}

TEST(LimitsTurn, SuccessesCountWrongPicksDoNotAndTheDisplayStopsAtZero) {
    LimitScreen s;
    Level level = SmallLevel(Level::Turn);
    level.turn = 2;
    s.SetLevel(level);
    GameField::OnFail();
    EXPECT_EQ(s.turn->Value(), 2);
    GameField::OnSuccess(true);
    EXPECT_FALSE(s.turn->IsOver());
    GameField::OnSuccess(false);  // a joker pair or a bomb counts as well
    EXPECT_TRUE(s.turn->IsOver());
    EXPECT_EQ(s.turnText->GetText(), "0");
    GameField::OnSuccess(true);
    EXPECT_EQ(s.turn->Value(), -1);
    EXPECT_EQ(s.turnText->GetText(), "0");
}

TEST(LimitsTurn, ExtraTurnsInFlightKeepTheLevelAliveUntilTheyLand) {
    LimitScreen s(TestSeed());
    Level level = SmallLevel(Level::Turn);
    level.turn = 1;
    s.SetLevel(level);
    const int pooled = s.turn->bonusPool->Size();
    // The board pays a step bonus before it counts the success: the last
    // turn is used while the extra turns are already on their way.
    GameField::OnStepBonus("turn", {0, 0});
    GameField::OnStepBonus("time", {0, 0});  // not for the turn limit
    GameField::OnSuccess(true);
    const int extra = s.turn->Added();
    ASSERT_GE(extra, 1);
    ASSERT_LE(extra, 3);
    EXPECT_EQ(s.turn->Value(), 0);
    EXPECT_FALSE(s.turn->IsOver());
    EXPECT_EQ(s.turnText->GetText(), "0");
    // A second success while the label flies drives the count below 0.
    GameField::OnSuccess(true);
    EXPECT_EQ(s.turnText->GetText(), "0");
    EXPECT_EQ(s.turn->IsOver(), extra == 1);

    s.Seconds(0.5f);
    EXPECT_EQ(s.turn->Added(), extra);
    s.Seconds(0.5f);  // the flight lasts 0.8 s
    EXPECT_EQ(s.turn->Added(), 0);
    EXPECT_EQ(s.turn->Value(), extra - 1);
    EXPECT_EQ(s.turnText->GetText(), std::to_string(extra - 1));
    EXPECT_EQ(s.turn->IsOver(), extra == 1);
    // The label went back to its pool.
    EXPECT_EQ(s.turn->bonusPool->Size(), pooled);
}

TEST(LimitsTime, ZeroSecondsIsOverAsSoonAsTheCountStarts) {
    LimitScreen s;
    Level level = SmallLevel(Level::Time);
    level.time = 0;
    s.SetLevel(level);
    s.timer->StartTimer();
    EXPECT_TRUE(s.timer->IsOver());
}

TEST(LimitsTime, ExtraSecondsInFlightKeepTheLevelAliveAndRestartTheCount) {
    LimitScreen s(TestSeed());
    Level level = SmallLevel(Level::Time);
    level.time = 2;
    level.bonusHoldTime = 3;
    s.SetLevel(level);
    EXPECT_TRUE(s.timer->IsOver());  // no count started yet
    s.timer->StartTimer();
    EXPECT_FALSE(s.timer->IsOver());
    s.Seconds(1.5f);
    EXPECT_EQ(s.TimerText(), "00:01");
    GameField::OnStepBonus("turn", {0, 0});  // not for the time limit
    EXPECT_EQ(s.timer->Added(), 0);
    GameField::OnStepBonus("time", {0, 0});
    const int extra = s.timer->Added();
    EXPECT_TRUE(extra == 3 || extra == 6 || extra == 9) << extra;

    // The count runs out while the label flies: the level goes on at 00:00.
    s.Seconds(0.6f);
    EXPECT_EQ(s.TimerText(), "00:00");
    EXPECT_TRUE(s.timerText->IsComplete());
    EXPECT_FALSE(s.timer->IsOver());

    // Landed (a flight lasts 0.8 s): the count restarts from 0 + extra.
    s.Seconds(0.25f);
    EXPECT_EQ(s.timer->Added(), 0);
    EXPECT_EQ(s.timerText->current, extra);
    EXPECT_FALSE(s.timer->IsOver());
    s.Seconds(static_cast<float>(extra) - 0.1f);
    EXPECT_FALSE(s.timer->IsOver());
    s.Seconds(0.2f);
    EXPECT_TRUE(s.timer->IsOver());
}

TEST(LimitsTime, ALabelLandingMidCountAddsToTheSecondsShown) {
    LimitScreen s(TestSeed());
    Level level = SmallLevel(Level::Time);
    level.time = 20;
    s.SetLevel(level);
    s.timer->StartTimer();
    s.Seconds(2.05f);
    GameField::OnStepBonus("time", {0, 0});
    const int extra = s.timer->Added();
    s.Seconds(0.9f);
    ASSERT_EQ(s.timer->Added(), 0);
    // Landed after about 2.87 s, when 18 s showed: the count goes on from 18
    // plus the extra seconds.
    EXPECT_EQ(s.timerText->current, 18 + extra);
    s.Seconds(18.0f + static_cast<float>(extra) - 0.3f);
    EXPECT_FALSE(s.timer->IsOver());
    s.Seconds(0.5f);
    EXPECT_TRUE(s.timer->IsOver());
}

}  // namespace
}  // namespace play_test
