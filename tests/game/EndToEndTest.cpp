// The game as a player meets it, headless: the loading scene, the curtain,
// the main menu, a short handed-in level played by tapping the real tiles of each pair
// (found through the board's values) until the turns run out, the result
// banner, and the win window with its stars and score; then the window's
// menu button takes the player back to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/component/common/Counter.h"
#include "game/component/game/LevelComplete.h"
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
    auto id = App::Services::SceneLoader::OnHide.Add([&] { ++hides; });
    run.runner.Tap(run.FindUnder("WinWindow", "Menu"));
    EXPECT_TRUE(run.runner.RunUntil([&] { return hides == 1; }, 5));
    App::Services::SceneLoader::OnHide.Remove(id);
    const std::vector<std::string> logged = run.Logged();
    ASSERT_GE(logged.size(), expected.size());
    const std::vector<std::string> after(logged.begin() + static_cast<long>(expected.size()), logged.end());
    EXPECT_EQ(after, (std::vector<std::string>{"app_start", "open_scene"}));
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), App::Scenes::MainMenuScene::kName);
}

}  // namespace
}  // namespace level_scene_test
