// The level information panel of the map, tapped through the real scene:
// the booster choice of a level that allows three (two picks, remembered,
// kept across a restart and carried into the level), the fixed rows of a
// level that allows fewer, broken stored picks, the score to beat, and the
// purchase pop-up over the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/level/BoosterToggle.h"
#include "game/component/level/LevelStars.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

using App::Component::Level::BoosterToggle;

// Levels of the shipped catalogue by the boosters they allow.
constexpr int kAllThree = 36;  // freeze, help and x2
constexpr int kTwo = 25;       // freeze and help
constexpr int kOne = 19;       // freeze
constexpr int kNone = 1;       // none

class InfoRun : public MapRun {
  public:
    using MapRun::MapRun;

    // Opens the map with level `id` open, taps it and waits for its panel.
    void ShowLevel(int id) {
        if (id > 1) SetScore(id - 1, Threshold(id - 1, 1));
        Store().SetInt("last_level_page", (id - 1) / 9 + 1);  // the map opens on the level's page
        Open();
        runner.Tap(Button(id)->Object());
        runner.Seconds(0.6f);
        ASSERT_TRUE(Info()->IsShown());
        ASSERT_EQ(Info()->GetLevel()->key, std::to_string(id));
    }
    BoosterToggle* Row(const std::string& key) const {
        if (key == "freeze") return Info()->boosterFreeze.Get();
        if (key == "help") return Info()->boosterHelp.Get();
        return Info()->boosterX2.Get();
    }
    engine::Toggle* Switch(const std::string& key) const {
        return Row(key)->Object()->GetComponent<engine::Toggle>();
    }
    // Which of freeze, help, x2 are on.
    std::vector<bool> Picks() const {
        return {Row("freeze")->IsOn(), Row("help")->IsOn(), Row("x2")->IsOn()};
    }
    std::vector<int> Stored() {
        return {Store().GetInt("select_freeze", -1), Store().GetInt("select_help", -1),
                Store().GetInt("select_x2", -1)};
    }
    float StartAlpha() const {
        return Info()->startButton->Object()->GetComponent<engine::CanvasGroup>()->alpha;
    }
    std::string Caption() const { return Info()->boosterTitle->Asset().Path(); }
};

TEST(LevelInfo, AFirstShowingOfALevelWithThreeBoostersPicksFreezeAndHelp) {
    InfoRun run;
    run.ShowLevel(kAllThree);
    EXPECT_EQ(run.Picks(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(run.Stored(), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(run.Info()->StartEnabled());
    EXPECT_FLOAT_EQ(run.StartAlpha(), 1);
    EXPECT_EQ(run.Caption(), "Localization/levelInfo.booster.select");
    for (const char* key : {"freeze", "help", "x2"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(run.Switch(key)->interactable);
        EXPECT_EQ(run.Row(key)->countText->GetText(), std::to_string(run.Data().GetUserBooster(key).count));
        EXPECT_TRUE(run.Row(key)->addButton->ActiveSelf());
    }
    // What else the panel says of level 36: its number, a turn level of 18 turns.
    EXPECT_EQ(run.Info()->titleText->Rendered(), "Level 36");
    EXPECT_FALSE(run.Info()->timeImage->ActiveSelf());
    EXPECT_EQ(run.Info()->limitText->Rendered(), "Turns: 18");
}

TEST(LevelInfo, StartWorksOnlyWithExactlyTwoOfThreeAndEveryPickIsStored) {
    InfoRun run;
    run.ShowLevel(kAllThree);
    run.runner.Tap(run.Row("x2")->Object());
    EXPECT_EQ(run.Picks(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(run.Info()->StartEnabled());
    EXPECT_FLOAT_EQ(run.StartAlpha(), 0.7f);
    EXPECT_EQ(run.Stored(), (std::vector<int>{1, 1, 1}));
    // A tap on the dimmed start button plays nothing.
    run.runner.Tap(run.Info()->startButton->Object());
    EXPECT_FALSE(run.Data().startLevel.has_value());

    run.runner.Tap(run.Row("help")->Object());
    EXPECT_TRUE(run.Info()->StartEnabled());
    EXPECT_FLOAT_EQ(run.StartAlpha(), 1);
    EXPECT_EQ(run.Stored(), (std::vector<int>{1, 0, 1}));
    run.runner.Tap(run.Row("freeze")->Object());
    EXPECT_FALSE(run.Info()->StartEnabled());
    EXPECT_EQ(run.Stored(), (std::vector<int>{0, 0, 1}));
}

TEST(LevelInfo, ALevelWithFewerBoostersShowsThemOnAndFixedAndLeavesThePicksAlone) {
    struct Case {
        int level;
        std::vector<bool> allowed;  // freeze, help, x2
        const char* caption;
    };
    const std::vector<Case> cases = {
        {kTwo, {true, true, false}, "Localization/levelInfo.booster.two"},
        {kOne, {true, false, false}, "Localization/levelInfo.booster.one"},
        {kNone, {false, false, false}, "Localization/levelInfo.booster.disable"},
    };
    const char* keys[3] = {"freeze", "help", "x2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        InfoRun run;
        // The picks made for the levels that allow all three.
        run.Store().SetInt("select_freeze", 0);
        run.Store().SetInt("select_help", 1);
        run.Store().SetInt("select_x2", 1);
        run.ShowLevel(c.level);
        EXPECT_EQ(run.Caption(), c.caption);
        EXPECT_EQ(run.Picks(), c.allowed);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(keys[i]);
            const bool allowed = c.allowed[static_cast<size_t>(i)];
            auto* group = run.Row(keys[i])->Object()->GetComponent<engine::CanvasGroup>();
            EXPECT_FLOAT_EQ(group->alpha, allowed ? 1.0f : 0.5f);
            EXPECT_EQ(group->interactable, allowed);
            EXPECT_FALSE(run.Switch(keys[i])->interactable);
            EXPECT_EQ(run.Row(keys[i])->addButton->ActiveSelf(), allowed);
            EXPECT_EQ(run.Row(keys[i])->count->ActiveSelf(), allowed);
            // Tapping a fixed row changes nothing.
            run.runner.Tap(run.Row(keys[i])->Object());
        }
        EXPECT_EQ(run.Picks(), c.allowed);
        EXPECT_TRUE(run.Info()->StartEnabled());
        EXPECT_EQ(run.Stored(), (std::vector<int>{0, 1, 1}));
    }
}

TEST(LevelInfo, BrokenStoredPicksCountAsTheirDefaults) {
    InfoRun run;
    run.Store().SetString("select_freeze", "0");  // not a number
    run.Store().SetInt("select_help", 7);         // out of range
    run.Store().SetFloat("select_x2", 1.0f);      // another kind
    run.ShowLevel(kAllThree);
    EXPECT_EQ(run.Picks(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(run.Info()->StartEnabled());
    // Stored again as the switches show them, so the level reads the same.
    EXPECT_EQ(run.Stored(), (std::vector<int>{1, 1, 0}));
}

TEST(LevelInfo, TheScoreToBeatIsTheNextThresholdAndTheBestScoreOnceAllStarsAreEarned) {
    struct Case {
        int stars;  // earned before
        int extra;  // points beyond the threshold
        bool record;
        int thresholdShown;  // 1..3, or 0 for the best score
    };
    for (Case c : {Case{0, 0, false, 1}, Case{1, 0, false, 2}, Case{2, 3, false, 3}, Case{3, 7, true, 0}}) {
        SCOPED_TRACE(c.stars);
        InfoRun run;
        const int score = c.stars == 0 ? 0 : run.Threshold(kNone, c.stars) + c.extra;
        if (score > 0) run.SetScore(kNone, score);
        run.ShowLevel(kNone);
        EXPECT_EQ(run.Info()->scoreTitleText->Asset().Path(),
                  c.record ? "Localization/levelInfo.record" : "Localization/levelInfo.goal");
        EXPECT_EQ(run.Info()->scoreText->GetText(),
                  std::to_string(c.record ? score : run.Threshold(kNone, c.thresholdShown)));
        int lit = 0;
        for (auto& star : run.Info()->stars->stars) lit += star->Object()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.stars);
    }
}

TEST(LevelInfo, TheAddButtonOpensThePurchaseOverThePanelAndEscapeClosesOnlyThePurchase) {
    InfoRun run;
    run.ShowLevel(kAllThree);
    const int owned = run.Data().GetUserBooster("help").count;
    run.Data().AddRuby(run.Data().GetBooster("help")->oneCost);
    auto* purchase = run.Find("PurchaseWindow");
    run.runner.Tap(run.Row("help")->addButton.Get());
    run.runner.Seconds(0.6f);
    ASSERT_EQ(purchase->LocalScale().x, 1.0f);
    run.runner.PressEscape();
    run.runner.Seconds(0.5f);
    EXPECT_EQ(purchase->LocalScale().x, 0.0f);
    EXPECT_TRUE(run.Info()->IsShown());

    // Bought: the row shows the new stock at once.
    run.runner.Tap(run.Row("help")->addButton.Get());
    run.runner.Seconds(0.6f);
    run.runner.Tap(run.FindUnder("PurchaseWindow", "Buy"));
    run.runner.Seconds(0.5f);
    EXPECT_EQ(run.Data().GetUserBooster("help").count, owned + 1);
    EXPECT_EQ(run.Row("help")->countText->GetText(), std::to_string(owned + 1));
    EXPECT_TRUE(run.Info()->IsShown());
    // Now without rubies: the shop comes up over the panel, and Escape closes it alone.
    run.runner.Tap(run.Row("help")->addButton.Get());
    run.runner.Seconds(0.6f);
    run.runner.Tap(run.FindUnder("PurchaseWindow", "Buy"));
    run.runner.Seconds(0.7f);
    auto* shop = run.Find("ShopWindow");
    ASSERT_EQ(shop->LocalScale().x, 1.0f);
    run.runner.PressEscape();
    run.runner.Seconds(0.5f);
    EXPECT_EQ(shop->LocalScale().x, 0.0f);
    EXPECT_TRUE(run.Info()->IsShown());
    EXPECT_FALSE(App::Component::Common::ModalWindow::AnyOpen());
    run.runner.PressEscape();
    run.runner.Seconds(0.6f);
    EXPECT_FALSE(run.Info()->IsShown());
}

TEST(LevelInfo, TwoPicksOfThreeAreKeptAcrossARestartAndTheLevelShowsThem) {
    engine::HeadlessRunner::Options options;
    options.dataDir =
        std::filesystem::temp_directory_path() / ("pairhunt-picks-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(options.dataDir);
    {
        InfoRun run(options);
        run.ShowLevel(kAllThree);
        run.runner.Tap(run.Row("help")->Object());
        run.runner.Tap(run.Row("x2")->Object());
        ASSERT_EQ(run.Picks(), (std::vector<bool>{true, false, true}));
    }
    {
        // A new run of the program on the same data folder.
        InfoRun run(options);
        run.Open();
        run.runner.Tap(run.Button(kAllThree)->Object());
        run.runner.Seconds(0.6f);
        ASSERT_TRUE(run.Info()->IsShown());
        EXPECT_EQ(run.Picks(), (std::vector<bool>{true, false, true}));
        EXPECT_TRUE(run.Info()->StartEnabled());

        // Start: the level is the data store's to play, and its booster row
        // holds the two picked.
        run.runner.Tap(run.Info()->startButton->Object());
        ASSERT_TRUE(run.Data().startLevel.has_value());
        EXPECT_EQ(run.Data().startLevel->ToJson(), run.Data().Levels().at(kAllThree - 1).ToJson());
        ASSERT_TRUE(run.RunUntilPlaying(20));
        EXPECT_EQ(run.runner.engine().CurrentSceneName(), App::Scenes::LevelScene::kName);
        EXPECT_EQ(run.Manager()->level.key, std::to_string(kAllThree));
        auto* boosters = run.Manager()->boosters.Get();
        ASSERT_NE(boosters, nullptr);
        EXPECT_NE(boosters->GetBoosterByKey("freeze"), nullptr);
        EXPECT_NE(boosters->GetBoosterByKey("x2"), nullptr);
        EXPECT_EQ(boosters->GetBoosterByKey("help"), nullptr);
    }
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
}  // namespace level_map_test
