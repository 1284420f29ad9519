// The game's loop as a player goes round it, headless and by tapping, through
// the real scenes: the loading screen, the main menu, the level map, the first level's
// information panel, the level played pair by pair to a win, the win
// window's "next", the map with the second level just opened and the
// first level's stars; then the program started again on the same data
// folder, which shows the same map.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/level/LevelTotalScore.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

using App::Services::SceneLoader;

class GameLoopRun : public MapRun {
  public:
    using MapRun::MapRun;

    // From the loading screen to the main menu, and through its play button
    // to the level map, each time once its curtain has lifted.
    void Start() {
        int shown = 0;
        engine::Subscription hidden = SceneLoader::OnHide.Subscribe([&] { ++shown; });
        runner.LoadScene(App::Scenes::LoadingScene::kName);
        ASSERT_TRUE(runner.RunUntil([&] { return shown > 0; }, 15));
        ASSERT_EQ(runner.engine().CurrentSceneName(), "mainMenu");
        runner.Seconds(1);  // the panel has faded in
        engine::SceneObject* play = Find("Play");
        ASSERT_NE(play, nullptr);
        runner.Tap(play);
        ASSERT_TRUE(runner.RunUntil([&] { return shown > 1; }, 15));
        ASSERT_EQ(runner.engine().CurrentSceneName(), App::Scenes::LevelMapScene::kName);
    }
    int LitStars(int id) const {
        int lit = 0;
        for (auto& star : Button(id)->stars) lit += star->ActiveInHierarchy() ? 1 : 0;
        return lit;
    }
    std::string TotalScore() const {
        auto* total = Find("TotalScore");
        return total ? total->GetComponent<App::Component::Level::LevelTotalScore>()->scoreText->GetText()
                     : "";
    }
};

TEST(GameLoop, LoadingMapInformationLevelWinNextMapAndTheSameMapAfterARestart) {
    engine::HeadlessRunner::Options options;
    options.dataDir =
        std::filesystem::temp_directory_path() / ("pairhunt-loop-" + std::to_string(std::random_device{}()));
    int best = 0;
    {
        GameLoopRun run(options);
        run.Start();
        EXPECT_EQ(run.OpenLevels(), (std::vector<int>{1}));
        EXPECT_EQ(run.TotalScore(), "0");

        run.runner.Tap(run.Button(1)->Object());
        run.runner.Seconds(0.6f);
        ASSERT_TRUE(run.Info()->IsShown());
        run.runner.Tap(run.Info()->startButton->Object());
        ASSERT_TRUE(run.RunUntilPlaying(20));
        ASSERT_EQ(run.Manager()->level.key, "1");

        // Every turn a found pair, until the turns run out.
        while (run.Manager()->GetStatus() != level_scene_test::Status::Stop) {
            if (!run.Playing()) {
                ASSERT_TRUE(run.runner.RunUntil(
                    [&] {
                        return run.Playing() || run.Manager()->GetStatus() == level_scene_test::Status::Stop;
                    },
                    15));
                continue;
            }
            const auto before = run.Board()->Pieces();
            run.TapPair();
            // The last turn's pair may find the level already over.
            ASSERT_TRUE(run.runner.RunUntil(
                [&] {
                    return run.Board()->Pieces() != before ||
                           run.Manager()->GetStatus() == level_scene_test::Status::Stop;
                },
                3));
        }
        best = run.Manager()->score;
        ASSERT_GE(run.Manager()->star, 1);
        auto* win = run.Manager()->levelComplete->Object();
        ASSERT_TRUE(run.runner.RunUntil([&] { return win->LocalScale().x >= 1.0f; }, 20));
        EXPECT_EQ(run.Data().GetUserLevel("1").score, best);  // the best score is saved

        // "Next": the map, with level 2 unlocking and then its panel.
        run.runner.Tap(run.FindUnder("WinWindow", "Next"));
        ASSERT_TRUE(run.runner.RunUntil(
            [&] { return run.runner.engine().CurrentSceneName() == App::Scenes::LevelMapScene::kName; }, 5));
        run.runner.Frames(1);
        EXPECT_FALSE(run.Button(2)->IsOpen()) << "drawn locked until its opening";
        ASSERT_TRUE(run.runner.RunUntil([&] { return run.Info() && run.Info()->IsShown(); }, 4));
        EXPECT_EQ(run.Info()->GetLevel()->key, "2");
        EXPECT_EQ(run.OpenLevels(), (std::vector<int>{1, 2}));
        EXPECT_EQ(run.LitStars(1), run.Data().Levels()[0].GetStar(best));
        EXPECT_EQ(run.TotalScore(), std::to_string(best));
    }
    {
        // The program again, on the same data folder.
        GameLoopRun run(options);
        run.Start();
        run.runner.Seconds(2);
        EXPECT_EQ(run.OpenLevels(), (std::vector<int>{1, 2}));
        EXPECT_TRUE(run.Button(2)->IsOpen());
        EXPECT_FALSE(run.Info()->IsShown()) << "the opening was shown once";
        EXPECT_EQ(run.LitStars(1), run.Data().Levels()[0].GetStar(best));
        EXPECT_EQ(run.TotalScore(), std::to_string(best));
    }
    std::filesystem::remove_all(options.dataDir);
}

TEST(GameLoop, RetryPlaysThePickedLevelAgainAndMenuGoesToTheStartScene) {
    MapRun run;
    run.SetScore(1, run.Threshold(1, 1));
    run.Open();
    run.runner.Tap(run.Button(2)->Object());
    run.runner.Seconds(0.6f);
    run.runner.Tap(run.Info()->startButton->Object());
    ASSERT_TRUE(run.RunUntilPlaying(20));
    engine::Ref<App::Managers::GameManager> first = run.Manager();
    ASSERT_EQ(first->level.key, "2");

    run.runner.Tap(first->pauseButton->Object());
    run.runner.Seconds(0.7f);
    run.runner.Tap(run.FindUnder("PauseWindow", "Replay"));
    ASSERT_TRUE(run.runner.RunUntil([&] { return !first && run.Playing(); }, 20));
    EXPECT_EQ(run.Manager()->level.key, "2");
    ASSERT_TRUE(run.Data().startLevel.has_value());
    EXPECT_EQ(run.Data().startLevel->ToJson(), run.Data().Levels().at(1).ToJson());

    run.runner.Tap(run.Manager()->pauseButton->Object());
    run.runner.Seconds(0.7f);
    run.runner.Tap(run.FindUnder("PauseWindow", "Menu"));
    ASSERT_TRUE(run.runner.RunUntil([&] { return !SceneLoader::Instance().IsLoading(); }, 5));
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), SceneLoader::Instance().startSceneName);
}

}  // namespace
}  // namespace level_map_test
