// The achievement tracker: the counters of a level as the board and the game
// manager report it, and the check after the level: one tier per achievement
// per check in catalogue order, announced one after another, logged, saved
// after each tier and at the end; nothing for a level not chosen on the
// level map; records out of range for the catalogue read with care.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/component/game/GameField.h"
#include "game/component/game/NewAchievement.h"
#include "game/component/game/Tile.h"
#include "game/managers/AchievementManager.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

namespace {

namespace fs = std::filesystem;
using App::Component::Game::GameField;
using App::Component::Game::NewAchievement;
using App::Component::Game::Tile;
using App::Entity::Level;
using App::Managers::AchievementManager;
using App::Managers::DataManager;
using App::Managers::GameManager;

constexpr float kFrame = 1.0f / 60.0f;

// Nine levels of thresholds 1, 2 and 3 (eight can give three stars, the
// ninth one star: 25 in all), and six achievements, one of each kind the
// tests measure.
class TrackerTest : public ::testing::Test {
  public:
    TrackerTest() {
        std::random_device rd;
        root =
            fs::temp_directory_path() / ("pairhunt-tracker-" + std::to_string(rd()) + std::to_string(rd()));
        for (int i = 1; i <= 9; ++i)
            Write("Levels/" + std::to_string(i) + ".json",
                  R"({"key":")" + std::to_string(i) + R"(","stars":[1,2,3]})");
        Write("Localization/en.json", "{}");
        Write("achievements.json", R"({"names":["fast","timed","jackpot","stars","run","raise"]})");
        Write("Achievement/fast.json", R"({"key":"fast","achievement":0,"type":1,)"
                                       R"("levels":[{"goal":2,"reward":10},{"goal":1,"reward":20}]})");
        Write("Achievement/timed.json",
              R"({"key":"timed","achievement":1,"type":1,"levels":[{"goal":3,"reward":10}]})");
        Write("Achievement/jackpot.json",
              R"({"key":"jackpot","achievement":2,"type":1,"levels":[{"goal":50,"reward":10}]})");
        Write("Achievement/stars.json", R"({"key":"stars","achievement":3,"type":0,)"
                                        R"("levels":[{"goal":10,"reward":15},{"goal":20,"reward":25}]})");
        Write("Achievement/run.json", R"({"key":"run","achievement":9,"type":1,)"
                                      R"("levels":[{"goal":3,"reward":10},{"goal":4,"reward":20}]})");
        Write("Achievement/raise.json",
              R"({"key":"raise","achievement":8,"type":1,"levels":[{"goal":2,"reward":10}]})");
        engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    }
    ~TrackerTest() override {
        run.reset();
        engine::Analytics::ForceStatus(std::nullopt);
        fs::remove_all(root);
    }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "assets" / path).parent_path());
        std::ofstream(root / "assets" / path) << text;
    }

    // A new run over the same data folder: the data store, the analytics
    // client (started), the tracker and, unless left out, its window.
    void Start(bool withWindow = true) {
        run.reset();
        run = std::make_unique<engine::Engine>(engine::EngineOptions{
            .virtualClock = true, .dataDir = root / "data", .assetsDir = root / "assets"});
        EXPECT_TRUE(App::Testing::StartAnalytics([this] { run->Step(kFrame); }).IsActive());
        data = &DataManager::Instance();
        tracker = engine::SceneObject::Create("AchievementManager")->AddComponent<AchievementManager>();
        if (withWindow) {
            window = engine::SceneObject::Create("NewAchievement")->AddComponent<NewAchievement>();
            tracker->newAchievement = window;
        }
    }

    // The level is announced and play begins.
    void Announce(Level::Types type = Level::Turn) {
        Level level;
        level.key = "1";
        level.type = type;
        GameManager::OnSetLevel(level);
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) run->Step(kFrame);
    }
    // The tiles appear, the player looks for `seconds`, and finds a pair.
    void Find(float seconds, bool realPair = true) {
        GameField::OnShowTiles();
        Wait(seconds);
        GameField::OnSuccess(realPair);
    }

    // The player chose level 1 on the level map.
    void ChooseOnTheMap() { data->startLevel = data->Levels().front(); }
    void RunCheck() {
        engine::Coroutine check = tracker->StartCoroutine(tracker->NewAchievements(), "check");
        for (int i = 0; i < 100000 && check.IsRunning(); ++i) run->Step(kFrame);
        ASSERT_FALSE(check.IsRunning());
    }
    int Tier(const std::string& key) { return data->GetUserAchievement(key).level; }
    // The achievement keys logged as earned, in order.
    std::vector<std::string> Earned() {
        std::vector<std::string> out;
        for (auto& e : run->Get<engine::Analytics>().Events())
            if (e.name == "achievement_get") out.push_back(e.params.value("achievement_key", ""));
        return out;
    }

    fs::path root;
    std::unique_ptr<engine::Engine> run;
    DataManager* data = nullptr;
    AchievementManager* tracker = nullptr;
    NewAchievement* window = nullptr;
};

TEST_F(TrackerTest, CountersFollowThePlayOfOneLevel) {
    Start();
    struct Case {
        const char* name;
        Level::Types type;
        std::function<void(TrackerTest&)> play;
        float minSearch;
        int timePairs, bestTile, raises, run;
    };
    constexpr float none = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"a joker pair and a bomb end no search", Level::Turn,
         [](TrackerTest& t) {
             t.Find(1, false);
             t.Find(0.5f, false);
         },
         none, 0, 0, 0, 0},
        {"the quickest of slow and fast searches counts", Level::Turn,
         [](TrackerTest& t) {
             t.Find(5);
             t.Find(1.5f);
             t.Find(4);
         },
         1.5f, 0, 0, 0, 3},
        {"a joker pair keeps the run going, a wrong pick ends it", Level::Turn,
         [](TrackerTest& t) {
             t.Find(1);
             t.Find(1);
             t.Find(1, false);
             t.Find(1);
             GameField::OnFail();
             t.Find(1);
             t.Find(1);
         },
         1, 0, 0, 0, 3},
        {"real pairs of a timed level count, jokers do not", Level::Time,
         [](TrackerTest& t) {
             t.Find(1);
             t.Find(1, false);
             t.Find(1);
         },
         1, 2, 0, 0, 2},
        {"a turn level counts no timed pairs", Level::Turn,
         [](TrackerTest& t) {
             for (int i = 0; i < 4; ++i) t.Find(1);
         },
         1, 0, 0, 0, 4},
        {"raises in a row, broken by an empty bar", Level::Turn,
         [](TrackerTest&) {
             for (float add : {1.0f, 0.5f, 0.0f, 1.0f}) GameManager::OnAddBonus(add);
         },
         none, 0, 0, 2, 0},
        {"the best single tile", Level::Turn,
         [](TrackerTest&) {
             for (int score : {30, 90, 10}) Tile::OnScore(nullptr, score);
         },
         none, 0, 90, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every level starts from nothing, whatever the one before left.
        Announce(c.type);
        c.play(*this);
        EXPECT_NEAR(tracker->MinSearchTime(), c.minSearch, 0.02f);
        EXPECT_EQ(tracker->CountTimePair(), c.timePairs);
        EXPECT_EQ(tracker->MaxPairScore(), c.bestTile);
        EXPECT_EQ(tracker->MaxCountBonus(), c.raises);
        EXPECT_EQ(tracker->MaxCountPair(), c.run);
    }
}

TEST_F(TrackerTest, TheLevelsCountersEarnOneTierEachInCatalogueOrder) {
    Start();
    ChooseOnTheMap();
    Announce(Level::Time);
    Find(5);
    Find(1.5f);  // under 2 s but not under 1 s: the first speed tier only
    Find(3);
    Find(3);  // a run of four real pairs reaches both tiers of the run...
    Tile::OnScore(nullptr, 60);
    GameManager::OnAddBonus(1);
    GameManager::OnAddBonus(0.5f);
    RunCheck();
    // ...earn the first tier of the run only: one tier per check.
    EXPECT_EQ(Earned(), (std::vector<std::string>{"fast", "timed", "jackpot", "run", "raise"}));
    EXPECT_EQ(Tier("fast"), 1);
    EXPECT_EQ(Tier("run"), 1);
    EXPECT_EQ(Tier("stars"), 0);

    // The same level again, without a single real pair: no speed tier.
    Announce(Level::Time);
    Find(0.2f, false);
    RunCheck();
    EXPECT_EQ(Tier("fast"), 1);
    EXPECT_EQ(Earned().size(), 5u);
}

TEST_F(TrackerTest, ATotalEarnsItsTiersOverTwoChecksAndAFinishedOneIsSkipped) {
    Start();
    for (int i = 1; i <= 8; ++i) data->GetUserLevel(std::to_string(i)).score = 3;
    data->GetUserLevel("9").score = 1;
    data->SaveProgress();
    ASSERT_EQ(data->Progress().totalStar, 25);
    ChooseOnTheMap();
    Announce();
    RunCheck();
    EXPECT_EQ(Tier("stars"), 1);
    Announce();
    RunCheck();
    EXPECT_EQ(Tier("stars"), 2);
    Announce();
    RunCheck();
    EXPECT_EQ(Tier("stars"), 2) << "no tier beyond the last";
    EXPECT_EQ(Earned(), (std::vector<std::string>{"stars", "stars"}));

    // It all came through a save.
    Start();
    EXPECT_EQ(Tier("stars"), 2);
}

TEST_F(TrackerTest, ALevelNotChosenOnTheMapEarnsAndSavesNothing) {
    Start();
    const std::string saved = engine::Prefs().GetString("progress");
    Announce(Level::Time);
    for (int i = 0; i < 5; ++i) Find(0.5f);
    RunCheck();
    EXPECT_TRUE(Earned().empty());
    EXPECT_EQ(Tier("fast"), 0);
    EXPECT_EQ(engine::Prefs().GetString("progress"), saved);
}

TEST_F(TrackerTest, RecordsOutOfRangeForTheCatalogueNeitherCrashNorEarn) {
    Start();
    data->GetUserAchievement("run").level = 7;  // tiers removed in a later version
    data->GetUserAchievement("raise").level = -2;
    ChooseOnTheMap();
    Announce();
    for (int i = 0; i < 5; ++i) Find(3);
    GameManager::OnAddBonus(1);
    GameManager::OnAddBonus(1);
    RunCheck();
    EXPECT_EQ(Tier("run"), 7) << "kept as it was";
    EXPECT_EQ(Tier("raise"), 1) << "counted from 0";
    EXPECT_EQ(Earned(), (std::vector<std::string>{"raise"}));
}

// A kind this version does not measure (a catalogue of a later one) has no
// test to fail: its next tier counts as earned at once, one per check.
TEST_F(TrackerTest, AnAchievementOfAnUnknownKindIsEarnedAtOnce) {
    Write("achievements.json", R"({"names":["fast","later"]})");
    Write("Achievement/later.json", R"({"key":"later","achievement":42,"type":0,)"
                                    R"("levels":[{"goal":1000,"reward":10},{"goal":2000,"reward":20}]})");
    Start();
    ChooseOnTheMap();
    Announce();
    RunCheck();
    EXPECT_EQ(Tier("later"), 1);
    EXPECT_EQ(Tier("fast"), 0) << "a known kind is still tested";
    Announce();
    RunCheck();
    EXPECT_EQ(Tier("later"), 2);
    EXPECT_EQ(Earned(), (std::vector<std::string>{"later", "later"}));
}

TEST_F(TrackerTest, AnnouncementsFollowOneAnotherAndAQuitKeepsWhatWasAnnounced) {
    Start();
    ChooseOnTheMap();
    Announce(Level::Time);
    for (int i = 0; i < 3; ++i) Find(1.5f);
    Tile::OnScore(nullptr, 80);
    engine::Coroutine check = tracker->StartCoroutine(tracker->NewAchievements(), "check");
    // The first announcement shows at once; the next waits until it has gone
    // (4 s: in, stay, out).
    EXPECT_TRUE(window->IsShow());
    EXPECT_EQ(Earned(), std::vector<std::string>{"fast"});
    Wait(3.9f);
    EXPECT_EQ(Earned(), std::vector<std::string>{"fast"});
    Wait(0.3f);
    EXPECT_EQ(Earned(), (std::vector<std::string>{"fast", "timed"}));
    EXPECT_TRUE(window->IsShow());
    ASSERT_TRUE(check.IsRunning());

    // The game is closed during the second announcement.
    check = {};
    Start();
    EXPECT_EQ(Tier("fast"), 1);
    EXPECT_EQ(Tier("timed"), 1);
    EXPECT_EQ(Tier("jackpot"), 0) << "not reached before the quit";
}

TEST_F(TrackerTest, WithoutAWindowTheCheckStillEarnsAndSaves) {
    Start(false);
    ChooseOnTheMap();
    Announce();
    Tile::OnScore(nullptr, 50);
    RunCheck();
    EXPECT_EQ(Earned(), std::vector<std::string>{"jackpot"});
    Start();
    EXPECT_EQ(Tier("jackpot"), 1);
}

}  // namespace
