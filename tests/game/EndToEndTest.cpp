// The game as a player meets it, headless: the loading scene, the curtain,
// the main menu, a short handed-in level played by tapping the real tiles of each pair
// (found through the board's values) until the turns run out, the result
// banner, and the win window with its stars and score; then the window's
// menu button takes the player back to the main menu. And a first player's
// first level of the catalogue from a new installation: the search
// tutorial's three steps, the achievements earned announced one after
// another, and their rubies collected on the achievements screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/component/common/Counter.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/game/NewAchievement.h"
#include "game/component/game/Tutorial.h"
#include "game/component/level/LevelButton.h"
#include "game/component/level/LevelInfo.h"
#include "game/component/mainmenu/achievements/AchievementInfo.h"
#include "game/component/mainmenu/achievements/Achievements.h"
#include "game/managers/AchievementManager.h"
#include "game/managers/DataManager.h"
#include "game/managers/TutorialManager.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

TEST(EndToEnd, AShortLevelPlayedTileByTileEndsInTheWinWindow) {
    // A small window keeps the software renderer's frames cheap.
    LevelSceneRun run(270, 480);
    // Three turns of 30 points on a 3 × 3 board: two stars.
    run.HandIn(LevelJson(3, 3, 3));
    run.runner.LoadScene(App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(run.runner.RunUntil(
        [&] { return run.runner.engine().CurrentSceneName() == App::Scenes::MainMenuScene::kName; }, 5));
    // On to the level through the loader, as the menus' buttons go.
    App::Services::SceneLoader::Instance().LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.runner.RunUntil(
        [&] { return run.runner.engine().CurrentSceneName() == App::Scenes::LevelScene::kName; }, 5));

    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(run.RunUntilPlaying(15)) << "turn " << turn;
        const auto before = run.Board()->Pieces();
        const std::string pair = run.Board()->PairValue();
        ASSERT_EQ(run.SlotsOf(pair).size(), 2u);
        run.TapPair();
        // The pair has left the board: its pattern is on no more than one slot.
        ASSERT_TRUE(run.runner.RunUntil([&] { return run.Board()->Pieces() != before; }, 2));
        EXPECT_LE(run.SlotsOf(pair).size(), 1u);
        EXPECT_EQ(run.Manager()->score, 30 * (turn + 1));
    }

    auto* window = run.Manager()->levelComplete.Get();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(run.runner.RunUntil([&] { return window->Object()->LocalScale().x >= 1.0f; }, 15));
    EXPECT_EQ(run.Manager()->GetStatus(), Status::Stop);
    EXPECT_EQ(run.Manager()->star, 2);
    // The score counts up and two stars drop in, on real time.
    run.runner.Seconds(1.5f);
    EXPECT_EQ(window->score->Value(), 90);
    auto* stars = run.FindUnder("WinWindow", "Stars");
    ASSERT_NE(stars, nullptr);
    int lit = 0;
    for (auto* star : stars->Children())
        if (star->Name().rfind("Star", 0) == 0 && star->ActiveSelf()) ++lit;
    EXPECT_EQ(lit, 2);
    const std::vector<std::string> expected{"app_start",  "open_scene",    "open_scene",
                                            "game_start", "game_finished", "game_win"};
    EXPECT_EQ(run.Logged(), expected);

    // Home: the main menu comes up through the curtain.
    int hides = 0;
    engine::Subscription id = App::Services::SceneLoader::OnHide.Subscribe([&] { ++hides; });
    run.runner.Tap(run.FindUnder("WinWindow", "Menu"));
    EXPECT_TRUE(run.runner.RunUntil([&] { return hides == 1; }, 5));
    id.Reset();
    const std::vector<std::string> logged = run.Logged();
    ASSERT_GE(logged.size(), expected.size());
    const std::vector<std::string> after(logged.begin() + static_cast<long>(expected.size()), logged.end());
    EXPECT_EQ(after, (std::vector<std::string>{"app_start", "open_scene"}));
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), App::Scenes::MainMenuScene::kName);
}

TEST(EndToEnd, AFirstPlayerLearnsThePairEarnsAchievementsAndCollectsTheirRubies) {
    LevelSceneRun run(270, 480);
    run.ForgetTutorials();  // a new installation
    auto& engine = run.runner.engine();
    auto sceneIs = [&](const std::string& name) {
        return engine.CurrentSceneName() == name && !App::Services::SceneLoader::Instance().IsLoading();
    };
    run.runner.LoadScene(App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(run.runner.RunUntil([&] { return sceneIs(App::Scenes::MainMenuScene::kName); }, 6));
    run.runner.Seconds(1);

    // Play, level 1 on the map, and Start in its information panel.
    auto& data = App::Managers::DataManager::Instance();
    run.runner.Tap(run.Find("Play"));
    ASSERT_TRUE(run.runner.RunUntil([&] { return sceneIs(App::Scenes::LevelMapScene::kName); }, 6));
    run.runner.Seconds(0.5f);
    App::Component::Level::LevelButton* first = nullptr;
    for (auto& o : engine.Objects())
        if (auto* b = o->GetComponent<App::Component::Level::LevelButton>();
            b && !o->DestroyPending() && b->GetLevel() && b->GetLevel()->key == "1")
            first = b;
    ASSERT_NE(first, nullptr);
    run.runner.Tap(first->Object());
    run.runner.Seconds(0.6f);
    App::Component::Level::LevelInfo* info = nullptr;
    for (auto& o : engine.Objects())
        if (auto* i = o->GetComponent<App::Component::Level::LevelInfo>(); i && !o->DestroyPending())
            info = i;
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->IsShown());
    run.runner.Tap(info->startButton->Object());
    ASSERT_TRUE(run.runner.RunUntil([&] { return sceneIs(App::Scenes::LevelScene::kName); }, 6));

    // The search tutorial: the pair's tiles one after the other, then the end.
    auto* tutorials = App::Managers::TutorialManager::instance.Get();
    ASSERT_NE(tutorials, nullptr);
    auto* overlay = tutorials->tutorial.Get();
    ASSERT_TRUE(run.runner.RunUntil([&] { return overlay->IsShown(); }, 15));
    for (int step = 1; step <= 2; ++step) {
        ASSERT_EQ(tutorials->Step(), step);
        const auto pair = engine::SceneObject::FindAllWithTag("TilePair");
        ASSERT_EQ(pair.size(), 2u);
        run.runner.Tap(pair[static_cast<size_t>(step - 1)]);
    }
    ASSERT_EQ(tutorials->Step(), 3);
    run.runner.Tap(overlay->Object());
    EXPECT_FALSE(overlay->IsShown());
    int steps = 0;
    for (auto& e : engine.Get<engine::Analytics>().Events())
        if (e.name == "tutorial_step" && e.params.value("tutorial_type", "") == "Search") ++steps;
    EXPECT_EQ(steps, 3);

    // The rest of the level, pair after pair.
    while (run.Manager()->GetStatus() != Status::Stop) {
        ASSERT_TRUE(run.runner.RunUntil(
            [&] { return run.Playing() || run.Manager()->GetStatus() == Status::Stop; }, 15));
        if (run.Manager()->GetStatus() == Status::Stop) break;
        EXPECT_FALSE(overlay->IsShown());
        run.TapPair();
        run.runner.Frames(2);
    }
    EXPECT_GE(run.Manager()->star, 1);

    // The tiers earned are announced one after another; a tap sends each away.
    auto* banner = App::Managers::AchievementManager::instance->newAchievement.Get();
    auto* window = run.Manager()->levelComplete.Get();
    int announced = 0;
    while (!(window->Object()->LocalScale().x >= 1.0f)) {
        ASSERT_TRUE(run.runner.RunUntil(
            [&] { return banner->IsShow() || window->Object()->LocalScale().x >= 1.0f; }, 15));
        if (!banner->IsShow()) break;
        ++announced;
        run.runner.Seconds(1);
        run.runner.Tap(run.Find("Fader"));
        ASSERT_TRUE(run.runner.RunUntil([&] { return !banner->IsShow(); }, 1));
    }
    std::vector<std::string> earned;
    for (auto& e : engine.Get<engine::Analytics>().Events())
        if (e.name == "achievement_get") earned.push_back(e.params.value("achievement_key", ""));
    ASSERT_GE(announced, 1);
    EXPECT_EQ(static_cast<int>(earned.size()), announced);
    EXPECT_EQ(data.Progress().newAchieve, announced);

    // Home, and the rubies of every tier earned are collected.
    run.runner.Tap(run.FindUnder("WinWindow", "Menu"));
    ASSERT_TRUE(run.runner.RunUntil([&] { return sceneIs(App::Scenes::MainMenuScene::kName); }, 6));
    run.runner.Seconds(1.5f);
    run.runner.Tap(run.Find("AchievementsButton"));
    run.runner.Seconds(0.8f);
    using App::Component::MainMenu::Achievements::Achievements;
    auto* screen = run.FindUnder("Windows", "Achievements")->GetComponent<Achievements>();
    ASSERT_TRUE(screen->Object()->ActiveSelf());
    auto* scroll = run.FindUnder("Column", "List")->GetComponent<engine::ScrollRect>();
    int expected = 0;
    const auto& rows = screen->InfoList();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = rows[i].Get();
        if (std::find(earned.begin(), earned.end(), row->achievement->key) == earned.end()) {
            EXPECT_FALSE(row->rewardButton->interactable) << row->achievement->key;
            continue;
        }
        expected += row->achievement->levels[0].reward;
        scroll->SetVerticalNormalizedPosition(1.0f -
                                              static_cast<float>(i) / static_cast<float>(rows.size() - 1));
        run.runner.Frames(1);
        run.runner.Tap(row->rewardButton->Object());
        run.runner.Frames(2);
        EXPECT_EQ(data.Progress().Ruby(), expected) << row->achievement->key;
    }
    EXPECT_EQ(data.Progress().newAchieve, 0);
    EXPECT_EQ(run.FindUnder("Rubies", "Value")->GetComponent<engine::Text>()->GetText(),
              std::to_string(expected));
}

}  // namespace
}  // namespace level_scene_test
