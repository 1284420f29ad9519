// Which level the manager plays, the levels it refuses (and where it sends
// the player then), and what it saves at the end.
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/i18n/LocalizedText.h"
#include "game/component/game/LevelDefeat.h"
#include "game/component/level/LevelStars.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/DataManager.h"
#include "game/services/SceneLoader.h"
#include "tests/game/GameManagerScene.h"

namespace play_test {
namespace {

using App::Managers::DataManager;
using App::Services::SceneLoader;

// Plays the one pair of a one-turn level and runs to the result window.
void PlayOnePairToTheEnd(LevelScreen& s) {
    // Waits for the board to be idle first, so the tap lands when a pick is taken. ASSERT_TRUE
    // returns from this helper alone, so a caller's own checks still run after a failure in here.
    ASSERT_TRUE(s.RunUntil([&] { return s.Idle(); }, 30));
    s.TapPair();
    // Either outcome ends the wait. The helper doesn't judge which one came, so each caller checks
    // the win or the defeat it expects.
    ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_win") || s.Logged("game_defeat"); }, 20));
}

// Two loads of the same scene show the order of sources: the first finds the stored test level and
// removes its key, the second finds no key and falls back to the "level" resource.
TEST(GameManagerLevel, TheTestLevelIsPlayedOnceThenTheLevelResource) {
    LevelScreen s;
    // Build runs again at each load of "level", so after the second load s.manager is read as the
    // new scene's manager, not the first one's.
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
    // Comparing the whole JSON catches a field left over from the test level, which equal keys
    // alone would miss.
    EXPECT_EQ(s.manager->level.ToJson(), resource.ToJson());
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 30));
}

// Follows the hand-over between loader and manager: the level is prepared while the curtain is
// down, the status stays None, and "game_start" is logged once the curtain has been announced as
// gone.
TEST(GameManagerLevel, ThroughTheSceneLoaderPlayBeginsOnlyOnceTheCurtainHasLifted) {
    LevelScreen s;
    s.engine().RegisterScene("level", [&s] { s.Build(); });
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    // Starts as true, so the check below passes only if the listener has run and found no
    // "game_start" at that moment.
    bool startedBeforeHide = true;
    int hides = 0;
    // Subscribed before the load, when the level scene has not been built yet, so that the first
    // OnHide is caught.
    engine::Subscription listen = SceneLoader::OnHide.Subscribe([&] {
        ++hides;
        startedBeforeHide = s.Logged("game_start");
    });
    SceneLoader::Instance().LoadScene("level");
    // The manager is tested for null first, because the loader builds the scene some frames after
    // LoadScene returns.
    ASSERT_TRUE(s.RunUntil([&] { return s.manager && s.manager->level.key == "1"; }, 5));
    // Prepared under the curtain, waiting for it to lift.
    EXPECT_TRUE(s.manager->IsLoaded());
    EXPECT_GT(SceneLoader::Instance().CurtainAlpha(), 0.0f);
    // Time passes with the level loaded and the curtain still down. A manager that started as soon
    // as it was loaded would fail the next two checks.
    s.Seconds(0.3f);
    EXPECT_FALSE(s.Logged("game_start"));
    EXPECT_EQ(s.manager->GetStatus(), Status::None);
    ASSERT_TRUE(s.RunUntil([&] { return hides > 0; }, 5));
    EXPECT_FALSE(startedBeforeHide);
    EXPECT_TRUE(s.Logged("game_start:1"));
    ASSERT_TRUE(s.RunUntil([&] { return s.manager->GetStatus() == Status::Start; }, 30));
}

// Both sources are set at once. The start level is taken, and the test level's key stays in the
// store, since it is removed when that level is the one read.
TEST(GameManagerLevel, TheStartLevelWinsOverTheTestLevelWhenItIsOpen) {
    LevelScreen s;
    static Level picked;
    picked = SmallLevel();
    picked.key = "5";
    auto& data = DataManager::Instance();
    // The record has to be open before the first frame. A start level whose record is closed is
    // refused with "Level not access".
    data.GetUserLevel("5").isOpen = true;
    data.startLevel = picked;
    s.runner.Store().SetString(GameManager::TestLevelKey, SmallLevel().ToJson());
    s.Build();
    s.Frames(1);
    EXPECT_EQ(s.manager->level.key, "5");
    EXPECT_TRUE(s.runner.Store().HasKey(GameManager::TestLevelKey));  // not consumed
    ASSERT_TRUE(data.startLevel.has_value());
    // Playing the start level leaves it set, unlike a refused one, which is cleared.
    EXPECT_EQ(data.startLevel->ToJson(), picked.ToJson());
}

// Each case gives the manager one level it must refuse in its first frame. The test then checks
// the report on stderr, the return through the loader, and that nothing of the level starts
// afterwards.
TEST(GameManagerLevel, ALevelThatCannotBePreparedIsReportedAndThePlayerGoesBack) {
    struct Case {
        const char* what;
        std::string text;  // for the "test_level" key; empty: a locked start level
        // Fragments that must each appear somewhere in the captured text: which level was refused,
        // and why.
        std::vector<std::string> said;
    };
    Level twoStars = SmallLevel();
    twoStars.stars = {10, 20};
    Level bigTiles = SmallLevel();
    bigTiles.tileSize = 7;
    Level farPair = SmallLevel();
    // Slots in a level's pair count from 1, so 12 names a slot past the end of this small board.
    farPair.pair = {1, 12};
    Level hugePairs = SmallLevel();
    hugePairs.pairScore = 2147483647;
    Level strangeKey = SmallLevel();
    strangeKey.key = std::string("7\0\x1b[31m\n", 7);
    const std::string good = SmallLevel().ToJson();
    // Edited as parsed JSON, because a value past an int has to reach the reader through the text.
    auto wideType = engine::Json::Parse(good);
    wideType["type"] = 4294967296ULL;  // once wrapped to 0, a turn level
    // The duplicate key is made by cutting the closing brace and adding a second "turn":
    // {"turn":1} would become {"turn":1,"turn":9}. It has to be done on the text, as setting the
    // key on a parsed object would replace the first value.
    const Case cases[] = {
        {"not JSON", "{\"key\": \"1\", \"columns\": ", {"test level", "test_level"}},
        {"two thresholds", twoStars.ToJson(), {"test level", "stars"}},
        {"unknown tile size", bigTiles.ToJson(), {"test level", "tileSize"}},
        {"a pair off the board", farPair.ToJson(), {"test level", "pair"}},
        {"pair points past any score", hugePairs.ToJson(), {"test level \"1\"", "pairScore"}},
        {"a type past an int", wideType.dump(), {"test level", "type: expected an integer within range"}},
        {"a key given twice",
         good.substr(0, good.size() - 1) + R"(,"turn":9})",
         {"test level", "the key \"turn\" appears twice"}},
        {"a key of control characters", strangeKey.ToJson(), {"test level \"7??[31m\"", "key: \"7??[31m\""}},
        {"locked", "", {"level \"3\"", "Level not access"}},
    };
    for (const auto& c : cases) {
        LevelScreen s;
        static Level locked;
        locked = SmallLevel();
        locked.key = "3";
        auto& data = DataManager::Instance();
        // An empty text marks the locked case: no test level is stored, and the start level points
        // at a record that is closed.
        if (c.text.empty()) {
            data.GetUserLevel("3").isOpen = false;
            data.startLevel = locked;
        } else {
            s.runner.Store().SetString(GameManager::TestLevelKey, c.text);
        }
        s.Build();
        // The capture begins after Build because the level is read and refused in the first frame.
        // It has to be ended before the next case begins one, as googletest allows one stderr
        // capture at a time.
        testing::internal::CaptureStderr();
        s.Frames(1);
        const std::string said = testing::internal::GetCapturedStderr();
        for (const auto& part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
        // One line, whole and printable, whatever the level held.
        const std::string report = said.substr(0, said.find('\n'));
        // rfind with position 0 can match only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(report.rfind("game: cannot play ", 0), 0u) << c.what << ": " << said;
        EXPECT_NE(report.find("; returning to the start scene"), std::string::npos) << c.what << ": " << said;
        // Printable ASCII runs from the space, 0x20, to the tilde, 0x7E. A raw ESC or NUL from the
        // level's key would fail here.
        for (unsigned char ch : report) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << c.what << ": " << said;
        EXPECT_NE(said.find("start scene"), std::string::npos) << c.what << ": " << said;
        // Back to the start scene through the loader; nothing of the level runs.
        ASSERT_TRUE(SceneLoader::Exists()) << c.what;
        // The return is already under way after the single frame above.
        EXPECT_TRUE(SceneLoader::Instance().IsLoading()) << c.what;
        EXPECT_TRUE(s.Logged("app_start")) << c.what;
        // Leaves time for a late start to show itself before the log and the status are checked.
        s.Seconds(2);
        EXPECT_FALSE(s.Logged("game_start")) << c.what;
        EXPECT_EQ(s.manager->GetStatus(), Status::None) << c.what;
        // A refused test level is consumed as well, so the next load doesn't meet it again.
        EXPECT_FALSE(s.runner.Store().HasKey(GameManager::TestLevelKey)) << c.what;
        if (c.text.empty()) {
            // The refused start level is dropped, whereas a level that is played stays set.
            EXPECT_FALSE(data.startLevel.has_value()) << c.what;
        }
    }
}

// What only the content rules of the shipped levels refuse is played as the
// level format defines it, rather than sending the player back.
TEST(GameManagerLevel, ALevelOnlyTheContentRulesRefuseIsPlayedAsDefined) {
    struct Case {
        const char* what;
        // Applied to a small level already cut to one turn, so an edit that sets turn to 0 has the
        // last word.
        std::function<void(Level&)> edit;
        bool overAtOnce;  // a limit with nothing in it: the defeat without a tap
    };
    const Case cases[] = {
        {"thresholds out of order",
         [](Level& l) {
             l.stars = {100, 10, 40};
         },
         false},
        {"a bar top below the third threshold", [](Level& l) { l.maxScore = 50; }, false},
        {"tiles appearing two seconds apart", [](Level& l) { l.delayTime = 2; }, false},
        {"a time level of no seconds",
         [](Level& l) {
             l.type = Level::Time;
             l.turn = 0;
             l.time = 0;
         },
         true},
        {"a turn level of no turns", [](Level& l) { l.turn = 0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScreen s;
        Level level = SmallLevel();
        level.turn = 1;
        c.edit(level);
        // Guards the case itself: if the content rules accepted the edited level, the rest would
        // prove nothing about levels they refuse.
        ASSERT_FALSE(App::Entity::LevelCheck::Problems(level).empty()) << "the case keeps the content rules";
        s.runner.Store().SetString(GameManager::TestLevelKey, level.ToJson());
        s.Build();
        testing::internal::CaptureStderr();
        s.Frames(1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        if (c.overAtOnce) {
            // No pair is tapped here. The empty limit alone must bring the defeat, with the score
            // still 0.
            ASSERT_TRUE(s.RunUntil([&] { return s.Logged("game_defeat"); }, 40));
            EXPECT_EQ(s.manager->score, 0);
        } else {
            PlayOnePairToTheEnd(s);
            EXPECT_EQ(s.manager->score, 10);
            // The expected stars come from the level's own GetStar, so for thresholds out of order
            // this checks that the manager agrees with it, not a fixed number.
            EXPECT_EQ(s.manager->star, level.GetStar(10));
        }
    }
}

// Crosses win or defeat with better or not better. With a first star at 20, a score of 10 is a
// defeat, yet it still replaces a best of 5; against a best of 10 it is equal and raises nothing.
TEST(GameManagerLevel, ABetterScoreIsSavedOnWinAndDefeatAndOnlyAWinOpensTheNext) {
    struct Case {
        const char* what;
        std::vector<int> stars;
        int before;
        int after;
        // Whether OnScoreIncreased must fire, which depends on beating the old best and not on
        // winning.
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
        data.startLevel = picked;
        // Collecting the values checks number and content together: {10} means exactly one event,
        // carrying 10.
        std::vector<int> raised;
        engine::Subscription listen =
            GameManager::OnScoreIncreased.Subscribe([&](int score) { raised.push_back(score); });
        // Taken before Build, so whatever the manager saves from its first frame on counts as a
        // change.
        const std::string savedBefore = s.runner.Store().GetString("progress");
        s.Build();
        PlayOnePairToTheEnd(s);
        EXPECT_EQ(s.manager->score, 10) << c.what;
        EXPECT_EQ(data.GetUserLevel("12").score, c.after) << c.what;
        EXPECT_EQ(raised, c.raised ? std::vector<int>{10} : std::vector<int>{}) << c.what;
        // (The progress itself is saved either way: the achievement check that
        // follows every level chosen on the map saves it.)
        EXPECT_NE(s.runner.Store().GetString("progress"), savedBefore) << c.what;
        EXPECT_EQ(s.runner.Store().HasKey(GameManager::NextLevelKey), c.next) << c.what;
        if (c.next) {
            // The key holds the number after the level played: 12 gives 13.
            EXPECT_EQ(s.runner.Store().GetInt(GameManager::NextLevelKey), 13) << c.what;
        }
        EXPECT_TRUE(s.Logged(c.next ? "game_win:12" : "game_defeat:12")) << c.what;
    }
}

// The defeat window of a level passed before (its stored best reaches a
// star) says so and shows the record that stands, its stars and best score;
// a level never passed gets the plain defeat window.
TEST(GameManagerLevel, TheDefeatOfALevelPassedBeforeSaysSoAndShowsTheRecord) {
    // The stars follow from the stored best against the thresholds 20, 40 and 100: 5 reaches none,
    // 50 reaches two, 150 all three. The 10 points scored in the test beat just the 5, and still
    // fall short of a star.
    struct Case {
        const char* what;
        int before;
        const char* title;
        int stars;  // of the record; 0: no record row
    };
    // One pair of a one-turn level scores 10, short of the first star (20).
    const Case cases[] = {
        {"never passed", 5, "Level 12 not passed", 0},
        {"passed with two stars", 50, "Level 12: not this time", 2},
        {"passed with three stars", 150, "Level 12: not this time", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScreen s;
        static Level picked;
        picked = SmallLevel();
        picked.key = "12";
        picked.turn = 1;
        picked.stars = {20, 40, 100};
        auto& data = DataManager::Instance();
        auto& record = data.GetUserLevel("12");
        record.isOpen = true;
        record.score = c.before;
        data.startLevel = picked;
        s.Build();
        PlayOnePairToTheEnd(s);
        ASSERT_TRUE(s.Logged("game_defeat:12"));
        s.Seconds(1.0f);  // the window has grown
        auto* window = s.manager->levelDefeat.Get();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->titleText->Rendered(), c.title);
        EXPECT_EQ(window->PassedBefore(), c.stars > 0);
        // The record row exists in either window; for a level never passed it is inactive, not
        // absent.
        ASSERT_TRUE(window->record);
        EXPECT_EQ(window->record->ActiveInHierarchy(), c.stars > 0);
        if (c.stars == 0) continue;
        // The old best is shown, not the 10 just scored, because a lower score doesn't replace it.
        EXPECT_EQ(window->recordText->Rendered(), "Your record: " + std::to_string(c.before));
        for (int i = 0; i < 3; ++i) {
            auto* star = window->recordStars->stars[static_cast<size_t>(i)]->Object();
            // For two stars, indices 0 and 1 are active and index 2 is not.
            EXPECT_EQ(star->ActiveInHierarchy(), i < c.stars) << i;
        }
        // Taller by the row.
        const float height = window->Object()->EnsureRect().sizeDelta.y;
        EXPECT_GT(height, 860.0f);
    }
}

// The level is won, so a missing save can't be put down to a defeat: the best score, the progress
// and the next-level key must all stay as they were.
TEST(GameManagerLevel, ATestLevelSavesNothing) {
    LevelScreen s;
    Level level = SmallLevel();
    level.turn = 1;
    ASSERT_TRUE(s.Play(level));
    auto& data = DataManager::Instance();
    // The baselines are read once play has begun, so they hold whatever was stored by then and the
    // comparison covers the play and its end. The test level's key is "1", the record a mistaken
    // save would touch.
    const int before = data.GetUserLevel("1").score;
    const std::string savedBefore = s.runner.Store().GetString("progress");
    int raised = 0;
    engine::Subscription listen = GameManager::OnScoreIncreased.Subscribe([&](int) { ++raised; });
    PlayOnePairToTheEnd(s);
    EXPECT_TRUE(s.Logged("game_win:1"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(data.GetUserLevel("1").score, before);
    EXPECT_EQ(s.runner.Store().GetString("progress"), savedBefore);
    // A level chosen as the start level would have left the next number here after a win.
    EXPECT_FALSE(s.runner.Store().HasKey(GameManager::NextLevelKey));
}

}  // namespace
}  // namespace play_test
