// The data store: start-up (language on the first run, load reports), the
// totals, get-or-create lookups, rubies and boosters with their errors and
// events, saving on every change, and a start-up over an unreadable save.
#include <gtest/gtest.h>
#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "game/managers/DataManager.h"
#include "game/services/DataProvider.h"

using App::Managers::DataManager;
using App::Services::DataProvider;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

// Two levels with thresholds 100, 200 and 300, three boosters, one
// achievement of three tiers; the store lives in a data folder of its own so that a second
// engine (a later run) finds what the first saved.
class DataManagerTest : public ::testing::Test {
  protected:
    DataManagerTest() {
        std::random_device rd;
        root = fs::temp_directory_path() /
               ("pairhunt-datamanager-" + std::to_string(rd()) + std::to_string(rd()));
        Write("Levels/1.json", R"({"key":"1","stars":[100,200,300]})");
        Write("Levels/2.json", R"({"key":"2","stars":[100,200,300]})");
        Write("boosters.json",
              R"({"boosters":[{"key":"freeze","startCount":3},{"key":"help","startCount":0},)"
              R"({"key":"x2","startCount":1}]})");
        Write("achievements.json", R"({"names":["stars"]})");
        Write("Achievement/stars.json",
              R"({"key":"stars","achievement":3,"levels":[{"goal":1},{"goal":2},{"goal":3}]})");
    }
    ~DataManagerTest() override {
        run.reset();
        fs::remove_all(root);
    }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "assets" / path).parent_path());
        std::ofstream(root / "assets" / path) << text;
    }

    // A new run of the game over the same data folder.
    // A new run: a new engine (which empties every event) and the data store.
    // `before` runs in between, to listen to the load.
    DataManager& Start(const std::function<void()>& before = {}) {
        run.reset();
        run = std::make_unique<engine::Engine>(engine::EngineOptions{
            .virtualClock = true, .dataDir = root / "data", .assetsDir = root / "assets"});
        if (before) before();
        return DataManager::Instance();
    }

    fs::path root;
    std::unique_ptr<engine::Engine> run;
};

TEST_F(DataManagerTest, TheFirstRunFollowsTheDeviceLanguageAndListsEveryLevel) {
    ScopedEnv language("LANGUAGE", "ru");
    auto& data = Start();
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), engine::Language::Russian);
    EXPECT_EQ(engine::Prefs().GetInt("session_count"), 1);
    ASSERT_EQ(data.Levels().size(), 2u);
    auto levels = data.Progress().UserLevels();
    ASSERT_EQ(levels.Count(), 2u);
    EXPECT_EQ(levels["1"].score, 0);
    EXPECT_EQ(levels["2"].score, 0);
    EXPECT_EQ(data.Progress().totalScore + data.Progress().totalStar + data.Progress().newAchieve, 0);
    EXPECT_EQ(data.Progress().levelStar, std::vector<int>(3, 0));
    EXPECT_TRUE(data.Problems().empty());
    EXPECT_EQ(data.Object()->Name(), "DataManager");

    // A later run leaves the language alone, whatever the device says now.
    engine::Localization::Instance().SetLanguage(engine::Language::English);
    ScopedEnv russianStill("LANGUAGE", "ru");
    Start();
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), engine::Language::English);
    EXPECT_EQ(engine::Prefs().GetInt("session_count"), 2);
}

TEST_F(DataManagerTest, ALanguageChosenBeforeTheFirstRunIsKept) {
    ScopedEnv language("LANGUAGE", "ru");
    run = std::make_unique<engine::Engine>(
        engine::EngineOptions{.virtualClock = true, .dataDir = root / "data", .assetsDir = root / "assets"});
    engine::Localization::Instance().SetLanguage(engine::Language::English);  // as --lang en does
    DataManager::Instance();
    EXPECT_EQ(engine::Prefs().GetInt("session_count"), 1);
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), engine::Language::English);
}

TEST_F(DataManagerTest, TotalsCountCatalogueLevelsOnlyAndUncollectedTiers) {
    auto& data = Start();
    data.GetUserLevel("1").score = 250;
    data.GetUserLevel("2").score = 300;
    data.GetUserLevel("77").score = 5000;  // not in the catalogue: kept, counted nowhere
    auto& stars = data.GetUserAchievement("stars");
    stars.level = 3;
    stars.reward = 1;
    data.SaveProgress();
    EXPECT_EQ(data.Progress().totalStar, 5);
    EXPECT_EQ(data.Progress().totalScore, 550);
    EXPECT_EQ(data.Progress().levelStar, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(data.Progress().newAchieve, 2);

    // All of it comes back in the next run.
    auto& again = Start();
    EXPECT_EQ(again.Progress().totalStar, 5);
    EXPECT_EQ(again.Progress().UserLevels()["77"].score, 5000);
    EXPECT_EQ(again.Progress().newAchieve, 2);
}

// A save from a version whose catalogue had more tiers: those tiers can never
// be collected, so the menu does not count them as waiting.
TEST_F(DataManagerTest, TiersTheCatalogueNoLongerHasAreNotCountedAsWaiting) {
    auto& data = Start();
    auto& stars = data.GetUserAchievement("stars");
    stars.level = 5;
    stars.reward = 1;
    data.SaveProgress();
    EXPECT_EQ(data.Progress().newAchieve, 2);
    stars.reward = 3;
    data.SaveProgress();
    EXPECT_EQ(data.Progress().newAchieve, 0);
    EXPECT_EQ(Start().Progress().UserAchievements()["stars"].level, 5) << "the record itself is kept";
}

TEST_F(DataManagerTest, LookupsCreateOnceAndDoNotSaveByThemselves) {
    auto& data = Start();
    const std::string saved = engine::Prefs().GetString("progress");
    auto& freeze = data.GetUserBooster("freeze");
    EXPECT_EQ(freeze.count, 3);  // the catalogue's start count
    EXPECT_EQ(&data.GetUserBooster("freeze"), &freeze);
    auto& achievement = data.GetUserAchievement("new");
    EXPECT_EQ(achievement.level + achievement.reward, 0);
    EXPECT_EQ(&data.GetUserAchievement("new"), &achievement);
    EXPECT_EQ(&data.GetUserLevel("1"), &data.GetUserLevel("1"));
    EXPECT_EQ(engine::Prefs().GetString("progress"), saved);
    EXPECT_EQ(data.GetBooster("mystery"), nullptr);
    try {
        data.GetUserBooster("mystery");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Booster not found");
    }
}

TEST_F(DataManagerTest, RubiesChangeSaveAndTellTheBalance) {
    auto& data = Start();
    std::vector<std::pair<int, int>> heard;
    int savedRubyWhenHeard = -1;
    engine::Subscription id = DataManager::OnRubyChanged.Subscribe([&](int count, int all) {
        heard.emplace_back(count, all);
        savedRubyWhenHeard = DataProvider::DecodeProgress(engine::Prefs().GetString("progress")).Ruby();
    });
    data.AddRuby(4);
    EXPECT_EQ(savedRubyWhenHeard, 4);  // raised after the save
    struct Case {
        int balance, remove;
        bool ok;
        int after;
    };
    for (auto c : {Case{4, 5, false, 4}, Case{4, 4, true, 0}, Case{0, 0, true, 0}}) {
        data.Progress().ChangeRuby(c.balance - data.Progress().Ruby());
        heard.clear();
        try {
            data.RemoveRuby(c.remove);
            EXPECT_TRUE(c.ok);
            EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{c.remove, c.after}}));
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.ok);
            EXPECT_STREQ(e.what(), "Not enough rubies");
            EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(data.Progress().Ruby(), c.after);
    }
    EXPECT_THROW(data.AddRuby(-1), std::invalid_argument);
    EXPECT_THROW(data.RemoveRuby(-1), std::invalid_argument);
    id.Reset();
    EXPECT_EQ(Start().Progress().Ruby(), 0);
}

TEST_F(DataManagerTest, BoostersAreUsedAddedAndSaved) {
    auto& data = Start();
    int rubyEvents = 0;
    engine::Subscription id = DataManager::OnRubyChanged.Subscribe([&](int, int) { ++rubyEvents; });
    try {
        data.UseBooster("help");  // start count 0
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Booster not available");
    }
    EXPECT_EQ(data.GetUserBooster("help").count, 0);
    data.AddBooster("help", 1);
    data.UseBooster("help");
    EXPECT_EQ(data.GetUserBooster("help").count, 0);
    data.UseBooster("x2");
    data.AddBooster("freeze", 5);
    EXPECT_EQ(rubyEvents, 0);
    id.Reset();

    auto& next = Start();
    EXPECT_EQ(next.GetUserBooster("help").count, 0);
    EXPECT_EQ(next.GetUserBooster("x2").count, 0);
    EXPECT_EQ(next.GetUserBooster("freeze").count, 8);
}

TEST_F(DataManagerTest, HugeRecordsNeitherOverflowTheTotalsNorTheStock) {
    // A save may hold any score the reader accepts; two of the largest must
    // not wrap the total into a negative number.
    constexpr int kMax = std::numeric_limits<int>::max();
    auto& data = Start();
    data.GetUserLevel("1").score = kMax;
    data.GetUserLevel("2").score = kMax;
    auto& stars = data.GetUserAchievement("stars");
    stars.level = kMax;
    data.GetUserAchievement("more").level = kMax;
    data.SaveProgress();
    EXPECT_EQ(data.Progress().totalScore, kMax);
    EXPECT_EQ(data.Progress().newAchieve, kMax);
    EXPECT_EQ(Start().Progress().totalScore, kMax);

    // A stock that would pass the largest count stops there, saved.
    auto& next = Start();
    EXPECT_EQ(next.AddBooster("freeze", kMax), kMax - 3);
    EXPECT_EQ(next.GetUserBooster("freeze").count, kMax);
    EXPECT_EQ(Start().GetUserBooster("freeze").count, kMax);
}

TEST_F(DataManagerTest, TheBalanceAndTheStocksStopAtTheirLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int before;
        int add;
        int added;  // and so `before + added` after
    };
    const std::vector<Case> cases = {
        {"far below the limit", 100, 10, 10},
        {"reaching it exactly", kMax - 10, 10, 10},
        {"passing it", kMax - 4, 10, 4},
        {"at the limit", kMax, 10, 0},
        {"the largest addition at the limit", kMax, kMax, 0},
        {"the largest addition from nothing", 0, kMax, kMax},
    };
    for (const Case& c : cases) {
        auto& data = Start();
        data.Progress().ChangeRuby(c.before - data.Progress().Ruby());
        data.GetUserBooster("help").count = c.before;
        data.SaveProgress();
        std::vector<std::pair<int, int>> heard;
        engine::Subscription listening =
            DataManager::OnRubyChanged.Subscribe([&](int count, int all) { heard.emplace_back(count, all); });
        EXPECT_EQ(data.AddRuby(c.add), c.added) << c.what;
        EXPECT_EQ(data.Progress().Ruby(), c.before + c.added) << c.what;
        std::vector<std::pair<int, int>> announced;
        if (c.added) announced.emplace_back(c.added, c.before + c.added);
        EXPECT_EQ(heard, announced) << c.what << ": only a change is announced";
        EXPECT_EQ(data.BoosterRoom("help"), kMax - c.before) << c.what;
        EXPECT_EQ(data.AddBooster("help", c.add), c.added) << c.what;
        EXPECT_EQ(data.GetUserBooster("help").count, c.before + c.added) << c.what;
        listening.Reset();
        auto& next = Start();
        EXPECT_EQ(next.Progress().Ruby(), c.before + c.added) << c.what << ": saved";
        EXPECT_EQ(next.GetUserBooster("help").count, c.before + c.added) << c.what << ": saved";
    }
}

TEST_F(DataManagerTest, LoadingReportsTwentyToOneHundredOnlyToAListener) {
    Start();  // nobody listens: no report, and loading still completes
    std::vector<float> reports;
    engine::Subscription listening;
    auto& data = Start(
        [&] { listening = DataManager::OnDataLoaded.Subscribe([&](float p) { reports.push_back(p); }); });
    listening.Reset();
    EXPECT_EQ(reports, (std::vector<float>{20, 40, 60, 80, 100}));
    EXPECT_EQ(data.Levels().size(), 2u);
}

TEST_F(DataManagerTest, OneStorePerRunThatSurvivesSceneLoads) {
    auto& data = Start();
    run->RegisterScene("other", [] { engine::SceneObject::Create("Second")->AddComponent<DataManager>(); });
    run->LoadScene("other");
    run->Step(1.0f / 60);
    EXPECT_EQ(&DataManager::Instance(), &data);
    int stores = 0;
    for (const auto& o : run->Objects())
        if (!o->DestroyPending() && o->GetComponent<DataManager>()) ++stores;
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(engine::Prefs().GetInt("session_count"), 1);  // the second one counted nothing
}

TEST_F(DataManagerTest, AnUnreadableSaveStartsANewRecordThatTheNextSaveDoesNotOrphan) {
    {
        auto& data = Start();
        data.AddRuby(30);
    }
    // Damage the save the way a truncated write would.
    std::string stored = engine::Prefs().GetString("progress");
    engine::Prefs().SetString("progress", stored.substr(0, stored.size() - 5));
    const std::string damaged = engine::Prefs().GetString("progress");

    auto& data = Start();
    ASSERT_TRUE(data.ProgressProblem());
    EXPECT_NE(data.ProgressProblem()->find("progress_unreadable_1"), std::string::npos);
    EXPECT_EQ(data.Progress().Ruby(), 0);
    EXPECT_EQ(data.Progress().UserLevels().Count(), 2u);
    EXPECT_EQ(data.UserView().Ruby(), 0);
    data.AddRuby(1);
    EXPECT_EQ(engine::Prefs().GetString("progress_unreadable_1"), damaged);

    auto& later = Start();
    EXPECT_FALSE(later.ProgressProblem());
    EXPECT_EQ(later.Progress().Ruby(), 1);
    EXPECT_EQ(engine::Prefs().GetString("progress_unreadable_1"), damaged);
}

TEST_F(DataManagerTest, AnUnreadableSaveThatCannotBeSetAsideIsNotOverwritten) {
    // A large damaged value: setting it aside needs pages of its own, which a
    // full disk refuses.
    const std::string damaged(6000, '!');
    run = std::make_unique<engine::Engine>(
        engine::EngineOptions{.virtualClock = true, .dataDir = root / "data", .assetsDir = root / "assets"});
    engine::Prefs().SetString("progress", damaged);
    engine::Prefs().SetInt("session_count", 1);
    engine::Prefs().SimulateDiskFullForTesting();
    auto& data = DataManager::Instance();
    ASSERT_TRUE(data.ProgressProblem());
    data.AddRuby(1);  // saves while the backup has not reached the disk
    EXPECT_EQ(data.Progress().Ruby(), 1);

    // The next run, the disk well again, still finds the damaged value.
    auto& later = Start();
    const bool kept = engine::Prefs().GetString("progress") == damaged ||
                      engine::Prefs().GetString("progress_unreadable_1") == damaged;
    EXPECT_TRUE(kept) << "the unreadable save is gone from the disk";
    // And now it is set aside, so saving goes on as usual.
    later.AddRuby(2);
    EXPECT_TRUE(engine::Prefs().GetString("progress_unreadable_1") == damaged);
    // 2, or 3 when the first run's save reached the disk together with the
    // copy of the damaged value (one transaction holds both).
    const int balance = later.Progress().Ruby();
    EXPECT_EQ(Start().Progress().Ruby(), balance);
}

TEST_F(DataManagerTest, ABrokenCatalogueLeavesItEmptyAndSaysWhich) {
    Write("boosters.json", R"({"boosters":[{"key":"freeze","startCount":"three"}]})");
    auto& data = Start();
    EXPECT_TRUE(data.Boosters().empty());
    ASSERT_EQ(data.Problems().size(), 1u);
    EXPECT_NE(data.Problems()[0].find("startCount"), std::string::npos) << data.Problems()[0];
    EXPECT_EQ(data.Levels().size(), 2u);
}

}  // namespace
