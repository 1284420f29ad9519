// The score multiplier: the bar's hold mark, its refill, hold and drain, how
// found pairs, bombs, wrong picks and the freeze move it (as the game manager
// drives it), the levels whose multiplier is off, and its texts.
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

// A level with the multiplier: hold 3 s, down 2 s, starting at 2.
Level BonusLevel(float start = 2, float hold = 3, float down = 2) {
    Level level = SmallLevel();
    level.hasBonus = true;
    level.bonusStartValue = start;
    level.bonusHoldTime = hold;
    level.bonusDownTime = down;
    level.pairScore = 10;
    level.tileScore = 5;
    return level;
}

// The screen with the manager off: a test raises the level event and calls
// the manager the way the board does.
class BonusScreen : public LevelScreen {
  public:
    explicit BonusScreen(const Level& level) {
        Build();
        manager->SetEnabled(false);
        Frames(1);
        manager->level = level;
        GameManager::OnSetLevel(level);
        Frames(1);
    }
    float Bar() const { return bonusBar->Value(); }
    float PanelAlpha() const { return bonusSlider->Object()->GetComponent<engine::CanvasGroup>()->alpha; }
    // A found pair, scored as the board scores it: the manager's bookkeeping,
    // then the pair tile's points.
    int FindPair() {
        manager->Success(true);
        const int points = manager->AddScore(true);
        manager->NextTurn();
        return points;
    }
};

TEST(BonusSlider, TheHoldMarkSitsAtTheDownShareOfTheBar) {
    struct Case {
        float hold, down, mask, mark;
    };
    const Case cases[] = {
        {3, 2, 0.6f, 0.4f},
        {1, 1, 0.5f, 0.5f},
        {2, 0, 1.0f, 0.0f},  // no down time: the multiplier never falls
        {0, 2, 0.0f, 1.0f},  // no hold time: it falls from the start
    };
    for (const auto& c : cases) {
        BonusScreen s(BonusLevel(2, c.hold, c.down));
        EXPECT_FLOAT_EQ(s.bonusSlider->mask->FillAmount(), c.mask) << c.hold << "/" << c.down;
        EXPECT_FLOAT_EQ(s.bonusSlider->HoldValue(), c.mark) << c.hold << "/" << c.down;
        EXPECT_EQ(s.bonusSlider->timeStart, c.hold);
        EXPECT_EQ(s.bonusSlider->timeBonus, c.down);
    }
}

TEST(BonusSlider, HoldsAboveTheMarkThenFallsInProportionToOne) {
    BonusScreen s(BonusLevel(2.5f));
    EXPECT_EQ(s.bonusSlider->value, 2.5f);
    EXPECT_EQ(s.bonusText->GetText(), "2.5");
    s.Seconds(0.3f);
    EXPECT_FLOAT_EQ(s.PanelAlpha(), 1.0f);

    s.bonusSlider->StartBonus();
    EXPECT_FLOAT_EQ(s.Bar(), 1.0f);
    s.Seconds(0.15f);
    EXPECT_FLOAT_EQ(s.Bar(), 1.0f);  // full for timeFreeze
    s.Seconds(0.05f + 1.0f);         // 1 s into a 5 s drain
    EXPECT_NEAR(s.Bar(), 0.8f, 0.01f);
    EXPECT_TRUE(s.bonusSlider->IsStarted());
    EXPECT_FLOAT_EQ(s.bonusSlider->value, 2.5f);
    s.Seconds(2.0f);  // 3 s in: at the mark
    EXPECT_NEAR(s.Bar(), 0.4f, 0.01f);
    s.Seconds(1.0f);  // 4 s in: halfway down from the mark
    EXPECT_NEAR(s.Bar(), 0.2f, 0.01f);
    EXPECT_FALSE(s.bonusSlider->IsStarted());
    EXPECT_NEAR(s.bonusSlider->value, (2.5f - 1) * 0.5f + 1, 0.05f);
    s.Seconds(1.1f);
    EXPECT_TRUE(s.bonusSlider->IsStopped());
    EXPECT_FLOAT_EQ(s.bonusSlider->value, 1.0f);
    EXPECT_EQ(s.bonusText->GetText(), "1.0");
    EXPECT_FALSE(s.bonusSlider->IsShown());
    s.Seconds(0.3f);
    EXPECT_FLOAT_EQ(s.PanelAlpha(), 0.0f);
}

TEST(BonusManager, APairAddsByWhereTheBarStandsAndScoresWithTheMultiplierAtTheFind) {
    struct Case {
        const char* when;
        float after;       // seconds after the refill
        float scoredWith;  // multiplier of this pair
        float increment;
        float next;  // the multiplier afterwards
    };
    const Case cases[] = {
        {"full, in the freeze", 0.1f, 2, 1, 3},
        {"above the mark", 1.2f, 2, 1, 3},
        {"below the mark", 4.2f, 1.5f, 0.5f, 2},  // bar 0.2: (2 - 1) × 0.5 + 1
        {"empty", 6.0f, 1, 0, 1},
    };
    for (const auto& c : cases) {
        BonusScreen s(BonusLevel(2));
        std::vector<float> added;
        engine::Subscription listen = GameManager::OnAddBonus.Subscribe([&](float a) { added.push_back(a); });
        s.bonusSlider->StartBonus();
        s.Seconds(c.after);
        const float at = s.bonusSlider->value;
        EXPECT_NEAR(at, c.scoredWith, 0.03f) << c.when;
        const int points = s.FindPair();
        EXPECT_EQ(s.manager->Bonus(), at) << c.when;
        EXPECT_EQ(points, GameManager::PairPoints(10, at)) << c.when;
        ASSERT_EQ(added.size(), 1u) << c.when;
        EXPECT_EQ(added[0], c.increment) << c.when;
        EXPECT_NEAR(s.bonusSlider->value, c.next, 0.03f) << c.when;
        // The bar refills and the new value is held.
        EXPECT_FLOAT_EQ(s.Bar(), 1.0f) << c.when;
        s.Seconds(1.0f);
        EXPECT_NEAR(s.bonusSlider->value, c.next, 0.03f) << c.when;
        EXPECT_TRUE(s.bonusSlider->SlideTween().IsPlaying()) << c.when;
    }
}

TEST(BonusManager, AWrongPickDropsToOneAndRefills) {
    BonusScreen s(BonusLevel(3));
    s.bonusSlider->StartBonus();
    s.Seconds(2.0f);
    s.FindPair();
    EXPECT_EQ(s.bonusSlider->value, 4.0f);
    s.Seconds(4.0f);
    s.manager->Fail();
    EXPECT_EQ(s.bonusSlider->value, 1.0f);
    EXPECT_EQ(s.manager->Bonus(), 1.0f);
    EXPECT_FALSE(s.bonusSlider->IsShown());
    EXPECT_FLOAT_EQ(s.Bar(), 1.0f);
    s.Seconds(1.0f);
    EXPECT_NEAR(s.Bar(), 0.84f, 0.02f);
    // The next pair above the mark adds 1 to 1.
    EXPECT_EQ(s.FindPair(), 10);
    EXPECT_EQ(s.bonusSlider->value, 2.0f);
}

TEST(BonusManager, ABombThatMissesThePairScoresPlainAndTheDrainGoesOn) {
    BonusScreen s(BonusLevel(2));
    s.bonusSlider->StartBonus();
    s.Seconds(1.2f);
    const float bar = s.Bar();
    std::vector<float> added;
    engine::Subscription listen = GameManager::OnAddBonus.Subscribe([&](float a) { added.push_back(a); });
    s.manager->Success(false);
    EXPECT_EQ(s.manager->Bonus(), 1.0f);
    EXPECT_EQ(s.manager->AddScore(false), 5);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(s.bonusSlider->value, 2.0f);
    s.Seconds(1.0f);
    EXPECT_NEAR(s.Bar(), bar - 0.2f, 0.02f);  // resumed where it stood, not refilled
}

TEST(BonusManager, AStartValueOfOneShowsTwoAfterTheFirstPairInTheHoldZone) {
    BonusScreen s(BonusLevel(1));
    s.Seconds(0.3f);
    EXPECT_FALSE(s.bonusSlider->IsShown());
    EXPECT_FLOAT_EQ(s.PanelAlpha(), 0.0f);
    s.bonusSlider->StartBonus();
    s.Seconds(0.5f);
    EXPECT_EQ(s.FindPair(), 10);  // scored with 1
    EXPECT_EQ(s.bonusText->GetText(), "2.0");
    EXPECT_TRUE(s.bonusSlider->IsShown());
    s.Seconds(0.3f);
    EXPECT_FLOAT_EQ(s.PanelAlpha(), 1.0f);
}

// The level format: a start value of 0 or less means a multiplier of 1.
TEST(BonusManager, AStartValueOfZeroOrLessSwitchesTheMultiplierOff) {
    for (float start : {0.0f, -10.0f, -0.5f}) {
        SCOPED_TRACE(start);
        BonusScreen s(BonusLevel(start));
        s.Seconds(0.3f);
        EXPECT_FLOAT_EQ(s.PanelAlpha(), 0.0f);
        s.bonusSlider->StartBonus();
        s.Seconds(1.0f);
        EXPECT_FALSE(s.bonusSlider->SlideTween().IsActive());  // never drains
        std::vector<float> added;
        engine::Subscription listen = GameManager::OnAddBonus.Subscribe([&](float a) { added.push_back(a); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.FindPair(), 10);
        s.manager->Fail();
        EXPECT_EQ(s.FindPair(), 10);
        EXPECT_EQ(s.manager->AddScore(false), 5);
        EXPECT_EQ(s.manager->score, 45);
        EXPECT_TRUE(added.empty());
        EXPECT_EQ(s.bonusSlider->value, start);
    }
}

TEST(BonusManager, WithoutDownTimeTheMultiplierNeverFalls) {
    BonusScreen s(BonusLevel(2, 2, 0));
    s.bonusSlider->StartBonus();
    s.Seconds(1.5f);
    EXPECT_FLOAT_EQ(s.bonusSlider->value, 2.0f);
    EXPECT_TRUE(s.bonusSlider->IsStarted());
    s.FindPair();
    EXPECT_EQ(s.bonusSlider->value, 3.0f);
}

TEST(BonusManager, ALevelWithoutBonusRemovesThePanelAndScoresWithOne) {
    Level level = SmallLevel();
    level.hasBonus = false;
    level.bonusStartValue = 3;
    BonusScreen s(level);
    EXPECT_FALSE(s.manager->bonusSlider);
    EXPECT_EQ(s.FindPair(), 10);
    s.manager->Fail();
    EXPECT_EQ(s.FindPair(), 10);
}

TEST(BonusManager, TheFreezeHoldsTheDrainUntilTheNextTurn) {
    BonusScreen s(BonusLevel(2));
    s.bonusSlider->StartBonus();
    s.Seconds(1.2f);
    s.manager->FreezeBonus();
    const float bar = s.Bar();
    s.Seconds(2.0f);
    EXPECT_FLOAT_EQ(s.Bar(), bar);
    EXPECT_FLOAT_EQ(s.frost->Alpha(), 1.0f);
    // The next pair refills and drains as ever; with no freeze booster
    // active any more the frost fades out.
    s.FindPair();
    s.Seconds(1.2f);
    EXPECT_LT(s.Bar(), 1.0f);
    EXPECT_FLOAT_EQ(s.frost->Alpha(), 0.0f);
}

TEST(BonusManager, AFreezeDuringTheFullBarWaitStillHoldsTheDrain) {
    BonusScreen s(BonusLevel(2));
    s.bonusSlider->StartBonus();
    s.Seconds(0.05f);
    s.manager->FreezeBonus();
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(s.Bar(), 1.0f);
}

TEST(BonusSlider, TheEndOfPlayStopsEveryRefillUnderWay) {
    BonusScreen s(BonusLevel(2));
    s.bonusSlider->StartBonus();
    s.Seconds(0.05f);
    s.bonusSlider->StartBonus();  // two refills overlap
    s.bonusSlider->StopBonus();
    s.Seconds(1.0f);
    EXPECT_FLOAT_EQ(s.Bar(), 1.0f);
    EXPECT_FALSE(s.bonusSlider->SlideTween().IsPlaying());
}

TEST(BonusSlider, ThePausedDrainGoesWithTheBar) {
    // The end of play pauses the drain; leaving the level must not leave it
    // with the tween service, one more for every level played.
    BonusScreen s(BonusLevel(2));
    s.bonusSlider->StartBonus();
    s.Seconds(0.5f);
    s.bonusSlider->StopBonus();
    const engine::Tween drain = s.bonusSlider->SlideTween();
    ASSERT_TRUE(drain.IsActive());
    engine::SceneObject::Destroy(s.bonusSlider->Object());
    s.Frames(2);
    EXPECT_FALSE(drain.IsActive());
}

TEST(BonusSlider, TextsFollowTheLanguage) {
    struct Case {
        engine::Language language;
        float value;
        const char* bar;
        const char* label;
    };
    const Case cases[] = {
        {engine::Language::English, 2.5f, "2.5", "+0.5"},
        {engine::Language::Russian, 2.5f, "2,5", "+0,5"},
        {engine::Language::English, 2.0f, "2.0", "+1"},
    };
    for (const auto& c : cases) {
        BonusScreen s(BonusLevel(1));
        const int pooled = s.bonusSlider->bonusPool->Size();
        engine::Localization::Instance().SetLanguage(c.language);
        const float add = c.value - 1 == 1.0f ? 1.0f : 0.5f;
        s.bonusSlider->SetValue(c.value - add);
        s.bonusSlider->AddValue(add);
        EXPECT_EQ(s.bonusText->GetText(), c.bar);
        // The rising label, from the pool to the effects canvas and back.
        s.Frames(1);
        engine::Text* label = nullptr;
        for (auto* child : s.effects->Children())
            if (child->Name() == "BonusEffect" && child->ActiveSelf())
                label = child->GetComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), c.label);
        s.Seconds(1.2f);
        EXPECT_EQ(s.bonusSlider->bonusPool->Size(), pooled);
    }
}

}  // namespace
}  // namespace play_test
