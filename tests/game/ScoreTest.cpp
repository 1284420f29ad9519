// Scoring: pair points with their ties, stars and goal from the thresholds as
// given, the score bar's top and marks, flying stars, and the counters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/component/game/ScoreSlider.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

// The screen without a running level: the manager stays off, so a test sets
// the level and raises the events itself.
class ScoreScreen : public LevelScreen {
  public:
    ScoreScreen() {
        Build();
        manager->SetEnabled(false);
        Frames(1);
    }
    void SetLevel(const Level& level) {
        manager->level = level;
        GameManager::OnSetLevel(level);
    }
};

TEST(ScorePairPoints, SinglePrecisionProductRoundedHalfToEven) {
    struct Case {
        int pairScore;
        float bonus;
        int points;
    };
    const Case cases[] = {
        {5, 2.5f, 12},    // 12.5: a tie, to the even 12
        {25, 0.5f, 12},   // 12.5
        {7, 1.5f, 10},    // 10.5
        {9, 1.5f, 14},    // 13.5: a tie, to the even 14
        {3, 0.5f, 2},     // 1.5
        {1, 2.5f, 2},     // 2.5
        {1, 3.5f, 4},     // 3.5
        {10, 1.35f, 14},  // 13.5 in single precision
        // The product is rounded to single precision first: in double these
        // would lie off the tie and round the other way.
        {10, 1.45f, 14},   // 14.5 (double: 14.50000005, up to 15)
        {20, 1.225f, 24},  // 24.5 (double: 24.5000004, up to 25)
        {10, 3.45f, 34},   // 34.5 (double: 34.5000005, up to 35)
        {10, 1.15f, 12},   // 11.5 (double: 11.4999998, down to 11)
        {10, 1.0f, 10},    // no multiplier
        {30, 2.0f, 60},
        {0, 4.0f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::PairPoints(c.pairScore, c.bonus), c.points) << c.pairScore << " x " << c.bonus;
}

// However large the multiplier grows, points and score stop at the largest
// int: nothing wraps to a negative score or a negative floating number.
TEST(ScorePairPoints, PointsAndScoreStopAtTheLargestInt) {
    constexpr int top = std::numeric_limits<int>::max();
    EXPECT_EQ(GameManager::PairPoints(1000000, 1e30f), top);
    EXPECT_EQ(GameManager::PairPoints(top, 100.0f), top);
    EXPECT_EQ(GameManager::PairPoints(top, 1.0f), top);  // the float nearest is 2^31
    EXPECT_EQ(GameManager::PairPoints(1000000, std::numeric_limits<float>::infinity()), top);
    EXPECT_EQ(GameManager::Saturated(std::nan("")), 0);
    EXPECT_EQ(GameManager::Saturated(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(GameManager::Saturated(2147483646.7), 2147483646);

    ScoreScreen s;
    Level level = SmallLevel();
    level.pairScore = 1000000;
    level.tileScore = 1000000;
    s.SetLevel(level);
    int last = 0;
    for (int i = 0; i < 3000; ++i) {
        const int points = s.manager->AddScore(i % 2 == 0);
        ASSERT_GE(points, 0);
        ASSERT_GE(s.manager->score, last) << "after " << i << " tiles";
        last = s.manager->score;
    }
    EXPECT_EQ(s.manager->score, top);
    EXPECT_EQ(s.manager->star, 3);
    s.Seconds(0.6f);
    EXPECT_EQ(s.scoreCounter->Value(), top);
}

TEST(ScoreStarsAndGoal, ThresholdsCountInArrayOrderAndAreNotSorted) {
    struct Case {
        std::vector<int> stars;
        int score;
        int star;
        int goal;
    };
    const Case cases[] = {
        {{100, 200, 300}, 0, 0, 100},
        {{100, 200, 300}, 99, 0, 100},
        {{100, 200, 300}, 100, 1, 200},  // a score equal to a threshold earns it
        {{100, 200, 300}, 200, 2, 300},
        {{100, 200, 300}, 300, 3, 300},
        {{100, 200, 300}, 350, 3, 300},  // the goal stays on the third
        // Out of order: each threshold reached adds a star, and the goal is
        // the entry at the position that count gives.
        {{300, 100, 200}, 150, 1, 100},
        {{300, 100, 200}, 250, 2, 200},
        {{300, 100, 200}, 300, 3, 200},
        {{200, 100, 300}, 100, 1, 100},
        // Only the first three thresholds count.
        {{10, 20, 30, 0}, 25, 2, 30},
    };
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    for (const auto& c : cases) {
        auto* object = engine::SceneObject::Create("GameManager");
        auto* manager = object->AddComponent<GameManager>();
        manager->SetEnabled(false);
        Level level = SmallLevel();
        level.stars = c.stars;
        level.tileScore = c.score;
        manager->level = level;
        EXPECT_EQ(manager->AddScore(false), c.score);
        EXPECT_EQ(manager->star, c.star) << "score " << c.score;
        EXPECT_EQ(manager->goal, c.goal) << "score " << c.score;
        engine::SceneObject::Destroy(object);
        engine.Step(kFrame);
    }
}

TEST(ScoreBar, TopScoreAndMarkPlaces) {
    struct Case {
        int maxScore;
        std::vector<int> stars;
        float top;
        float anchors[3];
    };
    const Case cases[] = {
        // No top score: 1.1 × the third threshold, in single precision.
        {0, {100, 200, 300}, 330.0f, {100 / 330.0f, 200 / 330.0f, 300 / 330.0f}},
        {500, {100, 200, 300}, 500.0f, {0.2f, 0.4f, 0.6f}},
        // A top below a threshold puts its mark beyond the bar's end; nothing clamps it.
        {250, {100, 200, 300}, 250.0f, {0.4f, 0.8f, 1.2f}},
    };
    ScoreScreen s;
    for (const auto& c : cases) {
        Level level = SmallLevel();
        level.maxScore = c.maxScore;
        level.stars = c.stars;
        EXPECT_FLOAT_EQ(ScoreSlider::MaxScore(level), c.top);
        s.SetLevel(level);
        EXPECT_FLOAT_EQ(s.scoreBar->maxValue, c.top);
        for (int i = 0; i < 3; ++i) {
            const auto* rect = s.scoreSlider->stars[static_cast<size_t>(i)]->Rect();
            EXPECT_FLOAT_EQ(rect->anchorMin.x, c.anchors[i]) << "mark " << i;
            EXPECT_FLOAT_EQ(rect->anchorMax.x, c.anchors[i]) << "mark " << i;
            EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.5f);
            EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.5f);
            // Hidden until earned.
            EXPECT_FALSE(s.marks[static_cast<size_t>(i)]->image->Object()->ActiveSelf());
            EXPECT_EQ(s.marks[static_cast<size_t>(i)]->flash->Alpha(), 0.0f);
        }
    }
}

TEST(ScoreBar, MovesToEachScoreOverItsStepAndStaysFullBeyondTheTop) {
    ScoreScreen s;
    Level level = SmallLevel();
    level.stars = {100, 200, 300};
    s.SetLevel(level);  // top 330
    EXPECT_EQ(s.scoreBar->Value(), 0.0f);
    s.scoreSlider->SetScore(100);
    s.Seconds(0.25f);
    EXPECT_GT(s.scoreBar->Value(), 20.0f);
    EXPECT_LT(s.scoreBar->Value(), 80.0f);
    // A second score retargets from where the bar stands.
    s.scoreSlider->SetScore(200);
    s.Seconds(0.55f);
    EXPECT_FLOAT_EQ(s.scoreBar->Value(), 200.0f);
    s.scoreSlider->SetScore(1000);
    s.Seconds(0.55f);
    EXPECT_FLOAT_EQ(s.scoreBar->Value(), 330.0f);
}

TEST(ScoreBar, AStarFliesFromTheTileToItsMarkAndLightsIt) {
    ScoreScreen s;
    s.SetLevel(SmallLevel());
    // One success over two thresholds: the board announces both, in order.
    GameField::OnStar(0, {1, -1});
    GameField::OnStar(1, {1, -1});
    // In flight: nothing lit yet, both flying stars on the effects canvas.
    s.Frames(2);
    EXPECT_FALSE(s.marks[0]->image->Object()->ActiveSelf());
    EXPECT_FALSE(s.marks[1]->image->Object()->ActiveSelf());
    int flying = 0;
    for (auto* child : s.effects->Children()) flying += child->Name() == "FlyingStar" && child->ActiveSelf();
    EXPECT_EQ(flying, 2);

    s.Seconds(1.0f);  // a flight lasts 0.8 s
    EXPECT_TRUE(s.marks[0]->image->Object()->ActiveSelf());
    EXPECT_TRUE(s.marks[1]->image->Object()->ActiveSelf());
    EXPECT_FALSE(s.marks[2]->image->Object()->ActiveSelf());
    // Back in the pool.
    for (auto* child : s.effects->Children()) EXPECT_NE(child->Name(), "FlyingStar");
    // The glow burst: full at first, gone and turned a full circle after a second.
    EXPECT_GT(s.marks[0]->flash->Alpha(), 0.0f);
    s.Seconds(1.1f);
    EXPECT_EQ(s.marks[0]->flash->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(s.marks[0]->flash->Object()->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(s.marks[0]->flash->Object()->LocalEulerAngles().z, 360.0f);
}

TEST(ScoreCounter, CountsToTheTargetShowingOnlyNumbersReached) {
    ScoreScreen s;
    Counter* counter = s.scoreCounter;
    counter->SetStartValue(0);
    counter->SetValue(100);
    int last = 0;
    bool sawBetween = false;
    for (int i = 0; i < 40; ++i) {
        s.Frames(1);
        const int shown = counter->Value();
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 100);
        sawBetween |= shown > 0 && shown < 100;
        last = shown;
    }
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(counter->Value(), 100);
    auto* text = counter->Object()->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "100");

    // Truncation towards zero, and the start value at once.
    counter->SetTextValue(41.99f);
    EXPECT_EQ(text->GetText(), "41");
    counter->SetStartValue(7);
    EXPECT_EQ(text->GetText(), "7");
}

TEST(ScoreCounter, QuickScoresRetargetAndNeverEndBelowTheLatest) {
    ScoreScreen s;
    Counter* counter = s.scoreCounter;
    counter->SetValue(50);
    s.Seconds(0.1f);
    counter->SetValue(80);
    s.Frames(2);
    counter->SetValue(120);
    s.Seconds(0.6f);
    EXPECT_EQ(counter->Value(), 120);
}

TEST(ScoreCounter, AnIndependentCounterCountsWhileTheClockIsStopped) {
    ScoreScreen s;
    s.scoreCounter->isIndependentUpdate = true;
    s.engine().SetTimeScale(0);
    s.scoreCounter->SetValue(30);
    s.goalCounter->SetValue(30);
    s.Seconds(0.6f);
    EXPECT_EQ(s.scoreCounter->Value(), 30);
    EXPECT_EQ(s.goalCounter->Value(), 0);
    s.engine().SetTimeScale(1);
    s.Seconds(0.6f);
    EXPECT_EQ(s.goalCounter->Value(), 30);
}

// Scoring through the manager feeds the bar and both counters.
TEST(ScoreCounter, AddScoreMovesTheBarTheScoreAndTheGoal) {
    ScoreScreen s;
    Level level = SmallLevel();  // stars 10, 40, 100; pair 10, tile 5
    s.SetLevel(level);
    EXPECT_EQ(s.manager->AddScore(true), 10);
    EXPECT_EQ(s.manager->AddScore(false), 5);
    EXPECT_EQ(s.manager->score, 15);
    EXPECT_EQ(s.manager->star, 1);
    EXPECT_EQ(s.manager->goal, 40);
    s.Seconds(0.6f);
    EXPECT_EQ(s.scoreCounter->Value(), 15);
    EXPECT_EQ(s.goalCounter->Value(), 40);
    EXPECT_FLOAT_EQ(s.scoreBar->Value(), 15.0f);
}

}  // namespace
}  // namespace play_test
