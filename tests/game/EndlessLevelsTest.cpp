// The levels past the shipped list: made from their number alone (the same
// bytes in any order and run, pinned for a few numbers), on a designed curve
// that goes on rising without a wall or a plateau, each of the first
// two hundred a level the content rules accept with thresholds the
// simulator set in order and within what the level gives; balanced a few
// plays a frame (counted on the virtual clock), never while a level is
// played, shown on the map as coming until then; and played, won and counted
// like a shipped level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/testing/TestSeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/balance/Balance.h"
#include "game/entity/LevelCheck.h"
#include "game/scenes/LevelScene.h"
#include "game/services/DataProvider.h"
#include "game/services/LevelBalancer.h"
#include "game/services/LevelCatalogue.h"
#include "game/services/LevelGenerator.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

using App::Entity::Level;
using App::Entity::LevelCheck;
using App::Services::LevelBalancer;
using App::Services::LevelCatalogue;
using App::Services::LevelGenerator;

constexpr int kFirstGenerated = 46;

std::uint64_t Fnv(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
    return h;
}

TEST(EndlessLevels, ALevelIsMadeFromItsNumberAloneInAnyOrder) {
    std::vector<int> ids(60);
    std::iota(ids.begin(), ids.end(), kFirstGenerated);
    ids.push_back(1000);
    ids.push_back(LevelCatalogue::kLastLevel);
    std::vector<std::string> first;
    for (int id : ids) first.push_back(LevelGenerator::Make(id).ToJson());
    std::mt19937_64 shuffle(engine::TestSeed("the order of the levels made"));
    std::vector<size_t> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), shuffle);
    for (size_t i : order) EXPECT_EQ(LevelGenerator::Make(ids[i]).ToJson(), first[i]) << "level " << ids[i];
    // And the thresholds: the same however the plays are cut into steps.
    for (int id : {kFirstGenerated, 100}) {
        LevelBalancer bySeven(LevelGenerator::Make(id));
        while (!bySeven.Done()) bySeven.Step(7);
        EXPECT_EQ(bySeven.Result().ToJson(), LevelBalancer::Balanced(LevelGenerator::Make(id)).ToJson());
    }
}

TEST(EndlessLevels, AFewLevelsArePinned) {
    // A change here changes the levels players have played: their stored
    // scores would then stand against other levels.
    struct Case {
        int id;
        std::uint64_t hash;  // of the record before balancing
        int columns, rows, tiles, tileSize;
        Level::Types type;
        int limit;
    };
    const Case cases[] = {
        {46, 12651303624377423874ULL, 5, 6, 27, 4, Level::Time, 90},
        {49, 14758684766703286186ULL, 6, 6, 32, 4, Level::Turn, 17},
        {100, 4736068507210499159ULL, 5, 6, 28, 3, Level::Time, 85},
        {1000, 12455119136937160168ULL, 5, 7, 33, 5, Level::Turn, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Level level = LevelGenerator::Make(c.id);
        EXPECT_EQ(Fnv(level.ToJson()), c.hash);
        EXPECT_EQ(level.key, std::to_string(c.id));
        EXPECT_EQ(level.columns, c.columns);
        EXPECT_EQ(level.rows, c.rows);
        EXPECT_EQ(LevelCheck::TileCount(level), c.tiles);
        EXPECT_EQ(level.tileSize, c.tileSize);
        EXPECT_EQ(level.type, c.type);
        EXPECT_EQ(level.type == Level::Time ? level.time : level.turn, c.limit);
        EXPECT_EQ(level.stars, (std::vector<int>{0, 0, 0}));
    }
    EXPECT_THROW(LevelGenerator::Make(0), std::invalid_argument);
}

// The page means of a figure of the curve, level by level (by index).
template <class Figure>
std::vector<double> PageMeans(int firstPage, int pages, Figure figure) {
    std::vector<double> means;
    for (int page = firstPage; page < firstPage + pages; ++page) {
        double sum = 0;
        for (int place = 0; place < LevelSim::Balance::kPage; ++place)
            sum += figure(static_cast<size_t>(page * LevelSim::Balance::kPage + place));
        means.push_back(sum / LevelSim::Balance::kPage);
    }
    return means;
}

TEST(EndlessLevels, TheCurveRisesPastTheShippedPagesWithoutAWallOrAPlateau) {
    using LevelSim::Balance;
    const int lastShipped = Balance::kShippedPages - 1;
    // From the last shipped page over the first two hundred generated levels
    // (levels 37 to 252), and on to level 1,000 (page 112).
    const int pages = 23, farPages = 112 - lastShipped;
    struct Figure {
        const char* name;
        double (*of)(size_t index);
        double mostStep;  // no page is harder than the one before by more
    };
    const Figure figures[] = {
        {"designed difficulty", [](size_t i) { return static_cast<double>(Balance::Difficulty(i)); }, 0.03},
        {"content demand (thousandths)",
         [](size_t i) { return static_cast<double>(LevelGenerator::Demand(static_cast<int>(i) + 1)); }, 40},
        {"average two-star target falling",
         [](size_t i) { return -static_cast<double>(Balance::TargetOf(i).averageTwoStars); }, 0.012},
        {"strong three-star target falling",
         [](size_t i) { return -static_cast<double>(Balance::TargetOf(i).strongThree); }, 0.012},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        const std::vector<double> near = PageMeans(lastShipped, pages, f.of);
        for (size_t p = 1; p < near.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(lastShipped + static_cast<int>(p) + 1));
            EXPECT_GT(near[p], near[p - 1]) << "a plateau";
            EXPECT_LE(near[p] - near[p - 1], f.mostStep) << "a wall";
        }
        // Further on it rises ever more slowly (the content's whole numbers
        // may then stand still from one page to the next), yet over any six.
        const std::vector<double> far = PageMeans(lastShipped, farPages, f.of);
        for (size_t p = 6; p < far.size(); ++p)
            EXPECT_GT(far[p], far[p - 6]) << "flat from page " << lastShipped + static_cast<int>(p) - 5;
    }
    // The rhythm within a generated page: the fifth a breather, the last the
    // hardest, and a page starts easier than the one before ended; no level
    // is past the ceiling.
    for (int page = Balance::kShippedPages; page < Balance::kShippedPages + farPages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const size_t first = static_cast<size_t>(page * Balance::kPage);
        std::vector<float> d;
        for (size_t i = first; i < first + Balance::kPage; ++i) d.push_back(Balance::Difficulty(i));
        EXPECT_LT(d[4], d[3]);
        EXPECT_EQ(std::max_element(d.begin(), d.end()) - d.begin(), Balance::kPage - 1);
        EXPECT_LT(d[0], Balance::Difficulty(first - 1));
        EXPECT_LT(d.back(), 1.0f);
    }
}

// The first two hundred generated levels, in four blocks side by side.
class EndlessBlock : public ::testing::TestWithParam<int> {};

TEST_P(EndlessBlock, EveryLevelKeepsTheContentRulesAndItsThresholdsAreSound) {
    int problems = 0;
    std::string unbalanced;
    for (int id = kFirstGenerated + GetParam() * 50; id < kFirstGenerated + (GetParam() + 1) * 50; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        LevelBalancer balancer(LevelGenerator::Make(id));
        balancer.Finish();
        const Level& level = balancer.Result();
        EXPECT_EQ(LevelCheck::Problems(level, LevelCheck::Rules::Content), std::vector<std::string>{});
        // Every ones count gives a pattern to every tile the board shows.
        for (int ones : LevelCheck::OnesCounts(level))
            EXPECT_GE(LevelCheck::Patterns(level.tileSize * level.tileSize, ones),
                      LevelCheck::TileCount(level) - 1);
        // No more than a person's screen holds.
        EXPECT_LE(level.columns, LevelGenerator::kMaxColumns);
        EXPECT_LE(level.rows, LevelGenerator::kMaxRows);
        // The thresholds: rising, above the worst legal play, their marks
        // apart on the bar, and the third one a score the level gives.
        ASSERT_EQ(level.stars.size(), 3u);
        EXPECT_LT(level.stars[0], level.stars[1]);
        EXPECT_LT(level.stars[1], level.stars[2]);
        EXPECT_GT(level.stars[0], LevelSim::Balance::WorstScore(level));
        const auto marks = LevelSim::Balance::MarkPlaces(level, level.stars);
        EXPECT_GE(marks[2] - marks[1], LevelSim::Balance::kMarkGap - 1e-4f);
        EXPECT_GE(marks[1] - marks[0], LevelSim::Balance::kMarkGap - 1e-4f);
        EXPECT_LE(level.stars[2], balancer.TopScore());
        if (!balancer.Problem().empty())
            unbalanced += "level " + level.key + ": " + balancer.Problem() + "\n";
        problems += balancer.Problem().empty() ? 0 : 1;
    }
    // The content is made to be balanced, and a level whose three stars hang
    // on luck loses the luck: a level now and then may miss a bound's
    // margin, not two in a block.
    EXPECT_LE(problems, 1) << unbalanced;
}

INSTANTIATE_TEST_SUITE_P(First200, EndlessBlock, ::testing::Range(0, 4),
                         [](const auto& info) { return "Block" + std::to_string(info.param + 1); });

TEST(EndlessLevels, APageIsBalancedAFewPlaysAFrameOverManyFrames) {
    engine::HeadlessRunner runner;
    auto& catalogue = LevelCatalogue::Current();
    catalogue.SetFirst(kFirstGenerated);
    for (int id = 46; id <= 54; ++id) catalogue.Want(id);
    catalogue.Want(45);  // shipped: not the catalogue's
    catalogue.Want(LevelCatalogue::kLastLevel + 1);
    EXPECT_EQ(catalogue.Waiting(), 9u);
    EXPECT_EQ(catalogue.Find(46), nullptr);
    int frames = 0, plays = 0, most = 0;
    while (catalogue.Waiting() > 0 && frames < 10000) {
        runner.Frames(1);
        ++frames;
        plays += catalogue.PlaysLastFrame();
        most = std::max(most, catalogue.PlaysLastFrame());
    }
    for (int id = 46; id <= 54; ++id) EXPECT_NE(catalogue.Find(id), nullptr) << id;
    EXPECT_EQ(most, catalogue.playsPerFrame);
    EXPECT_GE(frames, plays / catalogue.playsPerFrame);
    EXPECT_GT(frames, 20);
    // What the frames made is what one go makes.
    EXPECT_EQ(catalogue.Find(50)->ToJson(), LevelBalancer::Balanced(LevelGenerator::Make(50)).ToJson());
    runner.Frames(1);
    EXPECT_EQ(catalogue.PlaysLastFrame(), 0) << "nothing asked for, nothing played";
}

// A player who won every shipped level with one star.
void WinTheShippedLevels(MapRun& run) {
    for (int id = 1; id < kFirstGenerated; ++id)
        run.Data().GetUserLevel(std::to_string(id)).score = run.Threshold(id, 1);
    run.Data().SaveProgress();
}

TEST(EndlessLevels, TheMapGoesOnPastTheShippedLevelsShowingPagesOnTheirWayAsComing) {
    {
        // Before the last shipped level is open, the map ends with it.
        MapRun run;
        run.SetScore(43, run.Threshold(43, 1));
        run.Open();
        EXPECT_EQ(run.Panel()->PageCount(), 5);
        EXPECT_EQ(LevelCatalogue::Current().Waiting(), 0u);
    }
    MapRun run;
    WinTheShippedLevels(run);
    run.Store().SetInt(App::Component::Common::ScrollPanel::LastPageKey, 6);
    run.Open();
    // Level 46 is open (45 has its star): the map shows its page and the next.
    EXPECT_EQ(run.Panel()->PageCount(), 7);
    EXPECT_TRUE(run.Data().GetUserLevel("46").isOpen);
    LevelButton* first = run.Button(46);
    ASSERT_EQ(first, nullptr) << "a page on its way has no level yet";
    std::vector<LevelButton*> coming;
    for (auto* b : run.Buttons())
        if (b->IsComing()) coming.push_back(b);
    ASSERT_EQ(coming.size(), 9u);
    for (auto* b : coming) {
        EXPECT_FALSE(b->IsOpen());
        EXPECT_FALSE(b->Object()->GetComponent<engine::Button>()->interactable);
        EXPECT_TRUE(b->text->Object()->ActiveSelf()) << "its number is shown";
    }
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Button(54) != nullptr; }, 30));
    EXPECT_TRUE(run.Button(46)->IsOpen());
    EXPECT_FALSE(run.Button(46)->IsComing());
    EXPECT_FALSE(run.Button(47)->IsOpen());
    // The next page is made after the one in sight.
    ASSERT_TRUE(run.runner.RunUntil([&] { return LevelCatalogue::Current().Ready(63); }, 30));
}

TEST(EndlessLevels, ALevelJustEarnedThatIsStillOnItsWayOpensOnceItIsThere) {
    MapRun run;
    WinTheShippedLevels(run);
    // Page 6 won too; its thresholds made here, page 7 not yet.
    for (int id = kFirstGenerated; id <= 54; ++id)
        run.Data().GetUserLevel(std::to_string(id)).score = LevelCatalogue::Current().MakeNow(id).stars[0];
    run.Data().SaveProgress();
    run.Store().SetInt(LevelWindow::NextLevelKey, 55);
    run.Store().SetInt(LevelWindow::OpenLevelKey, 55);
    run.Open();
    EXPECT_EQ(run.Panel()->PageCount(), 8);
    EXPECT_EQ(run.Button(55), nullptr) << "on its way";
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Button(55) != nullptr; }, 30));
    EXPECT_FALSE(run.Button(55)->IsOpen()) << "drawn locked until its opening";
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Info()->IsShown(); }, 5));
    EXPECT_EQ(run.Info()->GetLevel()->key, "55");
    EXPECT_TRUE(run.Button(55)->IsOpen());
    EXPECT_EQ(run.Panel()->Page(), 7);
}

TEST(EndlessLevels, WinningLevel46OpensLevel47AndItsStarsCountAndAreKept) {
    engine::HeadlessRunner::Options options;
    MapRun run(options);
    WinTheShippedLevels(run);
    run.Store().SetInt(App::Component::Common::ScrollPanel::LastPageKey, 6);
    const int starsBefore = run.Data().Progress().totalStar;
    run.Open();
    ASSERT_TRUE(run.runner.RunUntil([&] { return run.Button(46) != nullptr; }, 30));
    run.runner.Tap(run.Button(46)->Object());
    run.runner.Seconds(0.6f);
    ASSERT_TRUE(run.Info()->IsShown());
    run.runner.Tap(run.Info()->startButton->Object());
    ASSERT_TRUE(run.RunUntilPlaying(20));
    ASSERT_EQ(run.Manager()->level.key, "46");
    for (int id = 500; id < 509; ++id) LevelCatalogue::Current().Want(id);
    while (run.Manager()->GetStatus() != level_scene_test::Status::Stop) {
        if (!run.Playing()) {
            ASSERT_TRUE(run.runner.RunUntil(
                [&] { return run.Playing() || run.Manager()->GetStatus() == level_scene_test::Status::Stop; },
                15));
            continue;
        }
        const auto before = run.Board()->Pieces();
        run.TapPair();
        ASSERT_TRUE(run.runner.RunUntil(
            [&] {
                return run.Board()->Pieces() != before ||
                       run.Manager()->GetStatus() == level_scene_test::Status::Stop;
            },
            3));
        // Levels asked for wait while the level is played.
        if (run.Manager()->GetStatus() != level_scene_test::Status::Stop &&
            !run.runner.engine().ClockHeld()) {
            EXPECT_GT(LevelCatalogue::Current().Waiting(), 0u);
            EXPECT_EQ(LevelCatalogue::Current().PlaysLastFrame(), 0);
        }
    }
    const int score = run.Manager()->score;
    const int stars = run.Manager()->star;
    ASSERT_GE(stars, 1);
    ASSERT_TRUE(run.runner.RunUntil([&] { return !run.Manager() || run.Manager()->levelComplete; }, 5));
    // Over: the work goes on.
    ASSERT_TRUE(run.runner.RunUntil([&] { return LevelCatalogue::Current().PlaysLastFrame() > 0; }, 2));
    EXPECT_EQ(run.Data().GetUserLevel("46").score, score);
    EXPECT_EQ(run.Data().Progress().totalStar, starsBefore + stars);
    EXPECT_EQ(run.Data().Progress().levelStar[0], 46);
    // Kept in the saved progress under its key, like a shipped level.
    EXPECT_EQ(App::Services::DataProvider().LoadUserProgress().UserLevels()["46"].score, score);

    run.Open();
    ASSERT_TRUE(
        run.runner.RunUntil([&] { return run.Button(47) != nullptr && run.Button(47)->IsOpen(); }, 30));
    EXPECT_FALSE(run.Button(48)->IsOpen());
    EXPECT_EQ(run.OpenLevels().back(), 47);
}

TEST(EndlessLevels, ThePlayedGeneratedLevelsOfAnEarlierRunCountTheirStarsOnceBalancedAgain) {
    engine::HeadlessRunner::Options options;
    options.dataDir = std::filesystem::path(::testing::TempDir()) /
                      ("pairhunt-endless-" + std::to_string(std::random_device{}()));
    int score = 0;
    {
        MapRun run(options);
        WinTheShippedLevels(run);
        score = LevelCatalogue::Current().MakeNow(47).stars[2];
        run.Data().GetUserLevel("46").score = 1;  // played, no star
        run.Data().GetUserLevel("47").score = score;
        run.Data().SaveProgress();
        EXPECT_EQ(run.Data().Progress().totalStar, 45 + 3);
    }
    {
        MapRun run(options);
        auto& data = run.Data();
        // The scores count at once; the stars when the levels are balanced
        // (before the map is even shown).
        const int shipped = data.Progress().totalScore - score - 1;
        EXPECT_GT(shipped, 0);
        EXPECT_EQ(data.Progress().totalStar, 45);
        EXPECT_EQ(LevelCatalogue::Current().Waiting(), 2u);
        ASSERT_TRUE(run.runner.RunUntil([&] { return LevelCatalogue::Current().Waiting() == 0; }, 30));
        EXPECT_EQ(data.Progress().totalStar, 45 + 3);
        EXPECT_EQ(data.Progress().levelStar, (std::vector<int>{46, 1, 1}));  // 47 has three
    }
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
}  // namespace level_map_test
