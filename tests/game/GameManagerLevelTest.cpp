// Which level the manager plays, the levels it refuses (and where it sends
// the player then), and what it saves at the end.
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "game/managers/DataManager.h"
#include "game/services/SceneLoader.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

using App::Managers::DataManager;
using App::Services::SceneLoader;

// Plays the one pair of a one-turn level and runs to the result window.
void PlayOnePairToTheEnd(LevelScreen& s) {
    ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
    s.TapPair();
    ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_win") || s.Logged("game_defeat"); }, 20));
}

TEST(GameManagerLevel, TheTestLevelIsPlayedOnceThenTheLevelResource) {
    LevelScreen s;
    s.engine().RegisterScene("level", [&s] { s.Build(); });
    Level test = SmallLevel();
    test.key = "77";
    s.runner.Store().SetString(GameManager::TestLevelKey, test.ToJson());
    s.runner.LoadScene("level");
    s.Frames(1);
    EXPECT_EQ(s.manager->level.key, "77");
    EXPECT_FALSE(s.runner.Store().HasKey(GameManager::TestLevelKey));

    s.runner.LoadScene("level");
    s.Frames(1);
    const Level resource = Level::FromJson(*engine::Resources::LoadText("level"));
    EXPECT_EQ(s.manager->level.key, resource.key);
    EXPECT_EQ(s.manager->level.ToJson(), resource.ToJson());
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 30));
}

TEST(GameManagerLevel, ThroughTheSceneLoaderPlayBeginsOnlyOnceTheCurtainHasLifted) {
    LevelScreen s;
    s.engine().RegisterScene("level", [&s] { s.Build(); });
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    bool startedBeforeHide = true;
    int hides = 0;
    engine::Subscription listen = SceneLoader::OnHide.Subscribe([&] {
        ++hides;
        startedBeforeHide = s.Logged("game_start");
    });
    SceneLoader::Instance().LoadScene("level");
    ASSERT_TRUE(s.RunUntil([&] { return s.manager && s.manager->level.key == "1"; }, 5));
    // Prepared under the curtain, waiting for it to lift.
    EXPECT_TRUE(s.manager->IsLoaded());
    EXPECT_GT(SceneLoader::Instance().CurtainAlpha(), 0.0f);
    s.Seconds(0.3f);
    EXPECT_FALSE(s.Logged("game_start"));
    EXPECT_EQ(s.manager->GetStatus(), Status::None);
    ASSERT_TRUE(s.RunUntil([&] { return hides > 0; }, 5));
    EXPECT_FALSE(startedBeforeHide);
    EXPECT_TRUE(s.Logged("game_start:1"));
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 30));
}

TEST(GameManagerLevel, TheStartLevelWinsOverTheTestLevelWhenItIsOpen) {
    LevelScreen s;
    static Level picked;
    picked = SmallLevel();
    picked.key = "5";
    auto& data = DataManager::Instance();
    data.GetUserLevel("5").isOpen = true;
    data.startLevel = &picked;
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    s.Build();
    s.Frames(1);
    EXPECT_EQ(s.manager->level.key, "5");
    EXPECT_TRUE(s.runner.Store().HasKey(GameManager::TestLevelKey));  // not consumed
    EXPECT_EQ(data.startLevel, &picked);
}

TEST(GameManagerLevel, ALevelThatCannotBePreparedIsReportedAndThePlayerGoesBack) {
    struct Case {
        const char* what;
        std::string text;  // for the "test_level" key; empty: a locked start level
        std::vector<std::string> said;
    };
    Level twoStars = SmallLevel();
    twoStars.stars = {10, 20};
    Level bigTiles = SmallLevel();
    bigTiles.tileSize = 7;
    Level farPair = SmallLevel();
    farPair.pair = {1, 12};
    const Case cases[] = {
        {"not JSON", "{\"key\": \"1\", \"columns\": ", {"test level", "test_level"}},
        {"two thresholds", twoStars.ToJson(), {"test level", "stars"}},
        {"unknown tile size", bigTiles.ToJson(), {"test level", "tileSize"}},
        {"a pair off the board", farPair.ToJson(), {"test level", "pair"}},
        {"locked", "", {"level \"3\"", "Level not access"}},
    };
    for (const auto& c : cases) {
        LevelScreen s;
        static Level locked;
        locked = SmallLevel();
        locked.key = "3";
        auto& data = DataManager::Instance();
        if (c.text.empty()) {
            data.GetUserLevel("3").isOpen = false;
            data.startLevel = &locked;
        } else {
            s.runner.Store().SetString(GameManager::TestLevelKey, c.text);
        }
        s.Build();
        testing::internal::CaptureStderr();
        s.Frames(1);
        const std::string said = testing::internal::GetCapturedStderr();
        for (const auto& part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("start scene"), std::string::npos) << c.what << ": " << said;
        // Back to the start scene through the loader; nothing of the level runs.
        ASSERT_TRUE(SceneLoader::Exists()) << c.what;
        EXPECT_TRUE(SceneLoader::Instance().IsLoading()) << c.what;
        EXPECT_TRUE(s.Logged("app_start")) << c.what;
        s.Seconds(2);
        EXPECT_FALSE(s.Logged("game_start")) << c.what;
        EXPECT_EQ(s.manager->GetStatus(), Status::None) << c.what;
        EXPECT_FALSE(s.runner.Store().HasKey(GameManager::TestLevelKey)) << c.what;
        if (c.text.empty()) {
            EXPECT_EQ(data.startLevel, nullptr) << c.what;
        }
    }
}

TEST(GameManagerLevel, ABetterScoreIsSavedOnWinAndDefeatAndOnlyAWinOpensTheNext) {
    struct Case {
        const char* what;
        std::vector<int> stars;
        int before;
        int after;
        bool raised;
        bool next;
    };
    // One pair of a one-turn level scores 10.
    const Case cases[] = {
        {"win, better", {10, 40, 100}, 0, 10, true, true},
        {"win, not better", {10, 40, 100}, 50, 50, false, true},
        {"defeat, better", {20, 40, 100}, 5, 10, true, false},
        {"defeat, equal", {20, 40, 100}, 10, 10, false, false},
    };
    for (const auto& c : cases) {
        LevelScreen s;
        static Level picked;
        picked = SmallLevel();
        picked.key = "12";
        picked.turn = 1;
        picked.stars = c.stars;
        auto& data = DataManager::Instance();
        auto& record = data.GetUserLevel("12");
        record.isOpen = true;
        record.score = c.before;
        data.startLevel = &picked;
        std::vector<int> raised;
        engine::Subscription listen =
            GameManager::OnScoreIncreased.Subscribe([&](int score) { raised.push_back(score); });
        const std::string savedBefore = s.runner.Store().GetString("progress");
        s.Build();
        PlayOnePairToTheEnd(s);
        EXPECT_EQ(s.manager->score, 10) << c.what;
        EXPECT_EQ(data.GetUserLevel("12").score, c.after) << c.what;
        EXPECT_EQ(raised, c.raised ? std::vector<int>{10} : std::vector<int>{}) << c.what;
        EXPECT_EQ(s.runner.Store().GetString("progress") != savedBefore, c.raised) << c.what;
        EXPECT_EQ(s.runner.Store().HasKey(GameManager::NextLevelKey), c.next) << c.what;
        if (c.next) {
            EXPECT_EQ(s.runner.Store().GetInt(GameManager::NextLevelKey), 13) << c.what;
        }
        EXPECT_TRUE(s.Logged(c.next ? "game_win:12" : "game_defeat:12")) << c.what;
    }
}

TEST(GameManagerLevel, ATestLevelSavesNothing) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 1;
    ASSERT_TRUE(s.Play(level));
    auto& data = DataManager::Instance();
    const int before = data.GetUserLevel("1").score;
    const std::string savedBefore = s.runner.Store().GetString("progress");
    int raised = 0;
    engine::Subscription listen = GameManager::OnScoreIncreased.Subscribe([&](int) { ++raised; });
    PlayOnePairToTheEnd(s);
    EXPECT_TRUE(s.Logged("game_win:1"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(data.GetUserLevel("1").score, before);
    EXPECT_EQ(s.runner.Store().GetString("progress"), savedBefore);
    EXPECT_FALSE(s.runner.Store().HasKey(GameManager::NextLevelKey));
}

}  // namespace
}  // namespace play_test
