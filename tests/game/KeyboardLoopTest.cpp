// The game's loop with the keyboard alone, headless, through the real scenes:
// the loading screen, the main menu's play button reached with the arrows,
// the level map, the first level's information panel and its start button,
// the level played pair by pair with the arrows and Enter to a win, the win
// window's "next", and the map again. Nothing is tapped; every press goes
// through the focus the player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/LevelComplete.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

using App::Services::SceneLoader;

class KeyboardLoopRun : public MapRun {
  public:
    using MapRun::MapRun;

    engine::FocusNavigator& Nav() { return runner.engine().Get<engine::FocusNavigator>(); }
    std::string FocusedName() {
        engine::SceneObject* f = Nav().Focused();
        return f ? f->Name() : "(nothing)";
    }
    bool Reachable(const engine::SceneObject* target) {
        for (const auto& t : Nav().Targets())
            if (t.object == target) return true;
        return false;
    }
    // Walks the focus to `target` one arrow at a time, as a player would,
    // always towards it; true once it is there.
    bool WalkTo(engine::SceneObject* target) {
        if (!Nav().RingShown()) runner.PressKey(engine::Key::Down);  // shows the focus
        for (int step = 0; step < 40 && Nav().Focused() != target; ++step) {
            if (!Nav().Focused()) return false;
            engine::Vec2 d = runner.ScreenPointOf(target) - runner.ScreenPointOf(Nav().Focused());
            engine::Key key = std::fabs(d.y) > std::fabs(d.x)
                                  ? (d.y > 0 ? engine::Key::Down : engine::Key::Up)
                                  : (d.x > 0 ? engine::Key::Right : engine::Key::Left);
            runner.PressKey(key);
        }
        return Nav().Focused() == target;
    }
    // Walks to `target` and presses Enter on it.
    void Press(engine::SceneObject* target, const char* what) {
        ASSERT_NE(target, nullptr) << what;
        ASSERT_TRUE(Reachable(target)) << what << " is not among the keyboard's targets";
        ASSERT_TRUE(WalkTo(target)) << what << ": the arrows stop on " << FocusedName();
        runner.PressKey(engine::Key::Enter);
    }
};

TEST(KeyboardLoop, LoadingMenuMapInformationLevelWinNextMapWithTheKeysAlone) {
    KeyboardLoopRun run;
    int shown = 0;
    engine::Subscription hidden = SceneLoader::OnHide.Subscribe([&] { ++shown; });
    run.runner.LoadScene(App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(run.runner.RunUntil([&] { return shown > 0; }, 15));
    ASSERT_EQ(run.runner.engine().CurrentSceneName(), "mainMenu");
    run.runner.Seconds(1);  // the panel has faded in

    // The main menu: the arrows reach "Play", Enter opens the map.
    run.Press(run.Find("Play"), "the menu's play button");
    ASSERT_TRUE(run.runner.RunUntil([&] { return shown > 1; }, 15));
    ASSERT_EQ(run.runner.engine().CurrentSceneName(), App::Scenes::LevelMapScene::kName);

    // The map: level 1's button opens its panel; its start button starts it.
    run.Press(run.Button(1)->Object(), "level 1's button");
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Info()->IsShown(); }, 2));
    run.runner.Seconds(0.3f);
    for (const auto& t : run.Nav().Targets())
        EXPECT_EQ(t.object->GetComponent<LevelButton>(), nullptr)
            << "the map under the panel stays out of the keys' reach: " << t.object->Name();
    run.Press(run.Info()->startButton->Object(), "the panel's start button");
    ASSERT_TRUE(run.RunUntilPlaying(20));
    ASSERT_EQ(run.Manager()->level.key, "1");

    // Every turn the pair, by arrows and Enter, until the level is over.
    auto over = [&] { return run.Manager()->GetStatus() == level_scene_test::Status::Stop; };
    // On a turn level the last turn spent ends the level on its next frame
    // (a time level has no turn limit).
    auto spent = [&] {
        auto* turn = run.Manager()->turn.Get();
        return turn && turn->IsOver();
    };
    while (!over()) {
        // The last turn spent, the level ends on its next frame.
        if (!run.Playing() || spent()) {
            ASSERT_TRUE(run.runner.RunUntil([&] { return over() || (run.Playing() && !spent()); }, 15));
            continue;
        }
        const auto before = run.Board()->Pieces();
        for (int slot : run.SlotsOf(run.Board()->PairValue())) {
            if (!run.Playing()) break;
            // The clock of a timed level may run out on the way: the walk
            // then ends on the result's backdrop, and so does the level.
            if (!run.WalkTo(run.TileObject(slot))) {
                ASSERT_FALSE(run.Playing()) << "the arrows stop on " << run.FocusedName();
                break;
            }
            run.runner.PressKey(engine::Key::Enter);
            run.runner.Frames(1);
        }
        ASSERT_TRUE(run.runner.RunUntil([&] { return run.Board()->Pieces() != before || over(); }, 3));
    }
    ASSERT_GE(run.Manager()->star, 1) << "the level is won";
    auto* win = run.Manager()->levelComplete->Object();
    ASSERT_TRUE(run.runner.RunUntil([&] { return win->LocalScale().x >= 1.0f; }, 20));

    // The win window's "next", by keys: the map with level 2 opening.
    run.Press(run.FindUnder("WinWindow", "Next"), "the win window's next");
    ASSERT_TRUE(run.runner.RunUntil(
        [&] { return run.runner.engine().CurrentSceneName() == App::Scenes::LevelMapScene::kName; }, 5));
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Info() && run.Info()->IsShown(); }, 4));
    EXPECT_EQ(run.Info()->GetLevel()->key, "2");
    EXPECT_EQ(run.OpenLevels(), (std::vector<int>{1, 2}));

    // Escape closes the panel, and a second Escape goes back to the main menu.
    run.runner.PressKey(engine::Key::Escape);
    ASSERT_TRUE(run.runner.RunUntil([&] { return !run.Info()->IsShown(); }, 2));
    run.runner.Seconds(0.5f);
    run.runner.PressKey(engine::Key::Escape);
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.runner.engine().CurrentSceneName() == "mainMenu"; }, 5));
}

// Each of the menu's windows, and the shop of the level panel: opened by the
// keys, the keys reach nothing beneath it and nothing off the screen, and
// Backspace closes it to the screen it came from.
TEST(KeyboardLoop, EveryMenuWindowOpensByKeysHoldsTheFocusAndClosesWithBackspace) {
    KeyboardLoopRun run;
    run.runner.LoadScene("mainMenu");
    run.runner.Seconds(2);
    engine::SceneObject* play = run.Find("Play");
    ASSERT_TRUE(run.Reachable(play));
    const engine::Vec2 screen = run.runner.engine().Get<engine::Platform>().OutputSize();
    auto onScreen = [&] {
        for (const auto& t : run.Nav().Targets()) {
            engine::Vec2 c = t.Centre();
            if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
        }
        return true;
    };
    for (const char* name : {"SettingsButton", "RulesButton", "ModsButton", "ShopButton"}) {
        SCOPED_TRACE(name);
        run.Press(run.Find(name), name);
        run.runner.Seconds(1.5f);
        if (std::string(name) == "RulesButton") {
            ASSERT_TRUE(run.Nav().Targets().empty()) << "the rules still type themselves out";
            run.runner.PressKey(engine::Key::Enter);  // skips the show, as a tap does
            run.runner.Seconds(0.2f);
        }
        EXPECT_FALSE(run.Reachable(play)) << "the menu beneath the window is out of the keys' reach";
        EXPECT_FALSE(run.Nav().Targets().empty()) << "the window has something to press";
        EXPECT_TRUE(onScreen());
        run.runner.PressKey(engine::Key::Escape);  // Backspace arrives as Escape
        run.runner.Seconds(1.5f);
        EXPECT_TRUE(run.Reachable(play)) << "closed, back to the menu";
    }

    run.runner.LoadScene(App::Scenes::LevelMapScene::kName);
    run.runner.Seconds(1);
    run.Press(run.Button(1)->Object(), "level 1's button");
    run.runner.Seconds(1);
    ASSERT_TRUE(run.Info()->IsShown());
    run.Press(run.FindUnder("LevelInfo", "Shop"), "the panel's shop button");
    run.runner.Seconds(1.5f);
    EXPECT_FALSE(run.Reachable(run.Info()->startButton->Object())) << "the panel beneath the shop";
    EXPECT_TRUE(onScreen());
    run.runner.PressKey(engine::Key::Escape);
    run.runner.Seconds(1.5f);
    EXPECT_TRUE(run.Info()->IsShown()) << "Escape closes the shop only";
    EXPECT_TRUE(run.Reachable(run.Info()->startButton->Object()));
}

// A round in the main menu's shop by the keys alone: an offer's confirmation
// opens in the shop's place; bought or left with Backspace, the shop comes
// back with the focus on the offer, the new balance over it, and no second
// "open_shop"; Backspace in the shop leaves the bare menu.
TEST(KeyboardLoop, APurchaseFromTheShopComesBackToTheShopWhereThePlayerLeftIt) {
    KeyboardLoopRun run;
    const int cost = run.Data().GetBooster("freeze")->oneCost;
    run.Data().AddRuby(2 * cost);
    const int rubies = run.Data().Progress().Ruby();
    const int owned = run.Data().GetUserBooster("freeze").count;
    run.runner.LoadScene("mainMenu");
    run.runner.Seconds(2);
    auto logged = [&](const std::string& name) {
        int n = 0;
        for (const std::string& e : run.Logged()) n += e == name;
        return n;
    };
    auto scale = [&](const char* window) { return run.FindUnder("Popups", window)->LocalScale().x; };
    engine::SceneObject* popupRubies = run.FindUnder("Popups", "Rubies")->FindChild("Value");

    run.Press(run.Find("ShopButton"), "the menu's shop button");
    run.runner.Seconds(1);
    engine::SceneObject* offer = run.FindUnder("Row1", "Single");
    run.Press(offer, "the first row's single offer");
    run.runner.Seconds(1);
    ASSERT_EQ(scale("PurchaseWindow"), 1);
    ASSERT_EQ(scale("ShopWindow"), 0);
    run.Press(run.FindUnder("PurchaseWindow", "Buy"), "the confirmation's buy button");
    run.runner.Seconds(1);
    EXPECT_EQ(run.Data().GetUserBooster("freeze").count, owned + 1);
    EXPECT_EQ(scale("PurchaseWindow"), 0);
    EXPECT_EQ(scale("ShopWindow"), 1) << "back in the shop";
    EXPECT_EQ(popupRubies->GetComponent<engine::Text>()->GetText(), std::to_string(rubies - cost));
    EXPECT_EQ(run.FocusedName(), "Single") << "the keys go on from the offer";
    EXPECT_TRUE(run.Nav().RingShown());

    // Enter there buys once more; Backspace in the confirmation closes it alone.
    run.runner.PressKey(engine::Key::Enter);
    run.runner.Seconds(1);
    ASSERT_EQ(scale("PurchaseWindow"), 1);
    run.runner.PressKey(engine::Key::Escape);
    run.runner.Seconds(1);
    EXPECT_EQ(scale("PurchaseWindow"), 0);
    EXPECT_EQ(scale("ShopWindow"), 1);
    EXPECT_EQ(run.FocusedName(), "Single");
    run.runner.PressKey(engine::Key::Enter);
    run.runner.Seconds(1);
    run.Press(run.FindUnder("PurchaseWindow", "Buy"), "the confirmation's buy button");
    run.runner.Seconds(1);
    EXPECT_EQ(run.Data().GetUserBooster("freeze").count, owned + 2);
    EXPECT_EQ(scale("ShopWindow"), 1);
    EXPECT_EQ(logged("booster_purchase"), 2);
    EXPECT_EQ(logged("open_shop"), 1) << "the player opened the shop once";

    run.runner.PressKey(engine::Key::Escape);
    run.runner.Seconds(1);
    EXPECT_EQ(scale("ShopWindow"), 0);
    EXPECT_EQ(scale("ExitWindow"), 0) << "the press closed the shop only";
    EXPECT_TRUE(run.Reachable(run.Find("Play")));
}

}  // namespace
}  // namespace level_map_test
