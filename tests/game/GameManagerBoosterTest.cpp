// The manager's booster bookkeeping during play: the double score read at
// each success before the count-down, every success and wrong pick counting
// the boosters down, and the frost that stays while the freeze lasts.
#include <gtest/gtest.h>

#include "game/managers/DataManager.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

using Type = Booster::TypeList;

// A turn level allowing x2 and freeze (both shown without a choice).
Level BoosterLevel() {
    Level level = SmallLevel();
    level.turn = 10;
    level.booster = Level::X2 | Level::Freeze;
    level.stars = {100, 200, 300};
    return level;
}

// Plays one found pair and waits until the board is ready again; the points it scored.
int PlayPair(LevelScreen& s) {
    const int before = s.manager->score;
    s.TapPair();
    EXPECT_TRUE(s.Settle());
    return s.manager->score - before;
}

TEST(GameManagerBoosters, TheBoosterRowSlidesUpIntoPlace) {
    LevelScreen s;
    s.runner.Store().SetString(GameManager::TestLevelKey, BoosterLevel().ToJson());
    s.Build();
    const float rest = s.boosterPanel->Object()->LocalPosition().y;
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.boosterPanel->Object()->LocalPosition().y, rest - 400);
    EXPECT_EQ(s.boosterPanel->Available(), (std::vector<std::string>{"x2", "freeze"}));
    s.Seconds(0.7f);
    EXPECT_FLOAT_EQ(s.boosterPanel->Object()->LocalPosition().y, rest);
}

TEST(GameManagerBoosters, TheDoubleScoreCoversTheSuccessThatUsesUpItsLastTurn) {
    LevelScreen s;
    ASSERT_TRUE(s.Play(BoosterLevel()));
    ASSERT_TRUE(s.Settle());
    Booster* x2 = s.ButtonOf(Type::X2);
    ASSERT_NE(x2, nullptr);
    ASSERT_EQ(x2->DisableStep(), 3);  // the catalogue's turns
    x2->Activate();
    ASSERT_TRUE(x2->IsActive());

    EXPECT_EQ(PlayPair(s), 20);  // turn 1 of 3
    EXPECT_TRUE(s.manager->IsX2());
    s.TapWrong();  // turn 2: a wrong pick uses one up
    s.Frames(2);
    EXPECT_EQ(x2->Step(), 1);
    EXPECT_EQ(PlayPair(s), 20);  // turn 3: still doubled, then spent
    EXPECT_FALSE(x2->IsActive());
    EXPECT_EQ(PlayPair(s), 10);
    EXPECT_FALSE(s.manager->IsX2());
}

TEST(GameManagerBoosters, TheDoubleScoreDoublesAfterTheTieIsRounded) {
    LevelScreen s;
    Level level = BoosterLevel();
    level.pairScore = 5;
    level.hasBonus = true;
    level.bonusStartValue = 2.5f;
    level.bonusHoldTime = 30;
    level.bonusDownTime = 1;
    ASSERT_TRUE(s.Play(level));
    ASSERT_TRUE(s.Settle());
    s.ButtonOf(Type::X2)->Activate();
    // 5 × 2.5 = 12.5, a tie rounded to 12, then doubled.
    EXPECT_EQ(PlayPair(s), 24);
    // The next pair: 5 × 3.5 = 17.5, to 18, doubled.
    EXPECT_EQ(PlayPair(s), 36);
}

TEST(GameManagerBoosters, TheFrostStaysWhileTheFreezeLastsAndTheDrainRestartsEachTurn) {
    LevelScreen s;
    Level level = BoosterLevel();
    level.hasBonus = true;
    level.bonusStartValue = 2;
    level.bonusHoldTime = 3;
    level.bonusDownTime = 2;
    ASSERT_TRUE(s.Play(level));
    ASSERT_TRUE(s.Settle());
    Booster* freeze = s.ButtonOf(Type::Freeze);
    ASSERT_NE(freeze, nullptr);
    s.Seconds(1.0f);
    freeze->Activate();
    const float held = s.bonusBar->Value();
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(s.bonusBar->Value(), held);
    EXPECT_FLOAT_EQ(s.frost->Alpha(), 1.0f);

    for (int turn = 1; turn <= 3; ++turn) {
        PlayPair(s);
        s.Seconds(0.6f);
        // Each find refills and drains the bar as without the freeze.
        EXPECT_LT(s.bonusBar->Value(), 1.0f) << "turn " << turn;
        EXPECT_FLOAT_EQ(s.frost->Alpha(), turn < 3 ? 1.0f : 0.0f) << "turn " << turn;
    }
    EXPECT_FALSE(freeze->IsActive());
}

}  // namespace
}  // namespace play_test
