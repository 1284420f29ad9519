// The difficulty simulator and its player models behave as documented
// (game/balance/PlayerModel.h): the find-time law grows with the tiles and
// the pattern size; a slower player never scores more; noticing the hint
// wobble shortens searches; the boosters offered raise the score of a player
// who uses them; a play is fixed by its seed however the plays are spread
// over workers. Plays of several models on one seed are paired (the same seeds), so
// that the differences are the models', not the luck's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/balance/Balance.h"
#include "game/balance/LevelPlayer.h"
#include "game/balance/LevelStats.h"
#include "game/balance/PlayerModel.h"
#include "game/entity/Level.h"
#include "game/services/DataProvider.h"
#include "tools/levelsim/Simulation.h"

namespace {

using App::Entity::Level;
using LevelSim::LevelStats;
using LevelSim::PlayerModel;
using LevelSim::PlayResult;
using LevelSim::Simulation;

// A full board of `columns` × `rows` tiles with the multiplier.
Level Board(int columns, int rows, int tileSize, Level::Types type, int amount) {
    Level level;
    level.key = "1";
    level.columns = columns;
    level.rows = rows;
    level.field = std::vector<int>(static_cast<size_t>(columns * rows), 1);
    level.type = type;
    (type == Level::Time ? level.time : level.turn) = amount;
    level.stars = {100, 200, 300};
    level.tileSize = tileSize;
    if (tileSize == 3) level.available = {2, 3, 4, 5, 6, 7};
    if (tileSize == 4) level.available = {3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
    level.hintTime = 6;
    level.delayTime = 0.02f;
    level.hasBonus = true;
    level.bonusStartValue = 1;
    level.bonusHoldTime = 3;
    level.bonusDownTime = 3;
    return level;
}

std::uint64_t Seed() {
    std::uint64_t seed = 7;
    if (const char* s = std::getenv("LEVELSIM_SEED")) seed = std::strtoull(s, nullptr, 10);
    std::printf("simulator test seed: %llu (re-run with LEVELSIM_SEED=%llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    return seed;
}

// `plays` plays of each model on `level`, paired by seed: every model plays
// under the name "average", so play p of each has the same seed.
std::vector<LevelStats> PlayPaired(const Level& level, std::vector<PlayerModel> models, int plays) {
    for (auto& m : models) m.name = "average";
    Simulation::Options options;
    options.plays = plays;
    options.seed = Seed();
    options.models = models;
    const auto results = Simulation::Run({level}, options);
    std::vector<LevelStats> stats;
    for (const auto& r : results[0]) stats.push_back(LevelStats::Of(r, level.stars));
    return stats;
}

TEST(PlayerModel, TheFindTimeGrowsWithTheTilesThePatternAndTheLookAlikes) {
    const PlayerModel& m = PlayerModel::Named("average");
    EXPECT_LT(m.MeanFindTime(12, 4, 7), m.MeanFindTime(20, 4, 7)) << "more tiles";
    EXPECT_LT(m.MeanFindTime(20, 4, 7), m.MeanFindTime(20, 8, 7)) << "more look-alikes";
    EXPECT_LT(m.MeanFindTime(20, 6, 7), m.MeanFindTime(20, 6, 12)) << "more bits per pattern";
    // A finer grid at the same density carries more bits.
    EXPECT_LT(PlayerModel::Bits(4, 9), PlayerModel::Bits(7, 16));
    EXPECT_LT(PlayerModel::Bits(7, 16), PlayerModel::Bits(11, 25));
    EXPECT_NEAR(PlayerModel::Bits(1, 16), 4.0f, 1e-4f);
    EXPECT_EQ(PlayerModel::Bits(0, 9), 0.0f);

    struct Case {
        int onesA, onesB, cells;
        bool alike;
    };
    const Case cases[] = {
        {4, 4, 9, true},     // the same count
        {2, 3, 9, false},    // two holes and three holes: counted at a glance
        {3, 6, 9, false},    // three holes among chips, three chips among holes
        {10, 11, 25, true},  // ten and eleven holes look the same
        {3, 22, 25, false},  // a tile of chips and a tile of holes
        {8, 8, 16, true},    // half and half
        {8, 7, 16, true},    // half and half is of both kinds
        {5, 9, 25, false},   // five holes and nine: far apart
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.LookAlike(c.onesA, c.onesB, c.cells), c.alike) << c.onesA << " vs " << c.onesB;
    // A sharper eye tells more apart.
    EXPECT_TRUE(PlayerModel::Named("first-time").LookAlike(10, 12, 25));
    EXPECT_FALSE(PlayerModel::Named("strong").LookAlike(10, 12, 25));
}

TEST(PlayerModel, ASlowerPlayerNeverScoresMoreInExpectation) {
    const PlayerModel& average = PlayerModel::Named("average");
    const Level levels[] = {Board(4, 4, 3, Level::Time, 40), Board(3, 4, 3, Level::Turn, 8)};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.type == Level::Time ? "time level" : "turn level");
        const auto stats = PlayPaired(level, {average, average.Slower(1.4f), average.Slower(2.0f)}, 12);
        EXPECT_GT(stats[0].meanScore, stats[1].meanScore);
        EXPECT_GT(stats[1].meanScore, stats[2].meanScore);
        EXPECT_LT(stats[0].meanSearch, stats[1].meanSearch);
    }
}

TEST(PlayerModel, NoticingTheHintWobbleShortensSearches) {
    // A board whose pair takes longer to find than the hint takes to come.
    Level level = Board(4, 5, 4, Level::Time, 40);
    level.hintTime = 2;
    PlayerModel watching = PlayerModel::Named("average");
    watching.hintNotice = 1;
    PlayerModel blind = watching;
    blind.hintNotice = 0;
    const auto stats = PlayPaired(level, {watching, blind}, 12);
    EXPECT_GT(stats[0].hintedShare, 0.2f);
    EXPECT_EQ(stats[1].hintedShare, 0.0f);
    EXPECT_LT(stats[0].meanSearch, stats[1].meanSearch);
}

TEST(PlayerModel, LookingAtTheRefilledTilesFirstShortensSearchesOnALargeBoard) {
    // Many look-alikes (one band of counts on fine tiles): the cue narrows
    // the search to the refilled tiles' look-alikes.
    Level level = Board(6, 6, 4, Level::Time, 60);
    level.available = {6, 7, 8, 9, 10};
    level.hintTime = 0;
    PlayerModel cued = PlayerModel::Named("average");
    cued.cue = 1;
    PlayerModel blind = cued;
    blind.cue = 0;
    const auto stats = PlayPaired(level, {cued, blind}, 12);
    EXPECT_LT(stats[0].meanSearch, 0.85f * stats[1].meanSearch);
    EXPECT_GT(stats[0].meanScore, stats[1].meanScore);
}

TEST(PlayerModel, TheEndsOfTheRangeAreTheModelSlowerWithLessCueAndFasterWithMore) {
    for (const auto& m : PlayerModel::All()) {
        SCOPED_TRACE(m.name);
        ASSERT_LE(m.range.fastest, 1.0f);
        ASSERT_GE(m.range.slowest, 1.0f);
        ASSERT_LE(m.range.cueLow, m.cue);
        ASSERT_GE(m.range.cueHigh, m.cue);
        const PlayerModel slow = m.AtEnd(PlayerModel::End::Slow), fast = m.AtEnd(PlayerModel::End::Fast);
        EXPECT_EQ(slow.name, m.name + " slow");
        EXPECT_EQ(fast.name, m.name + " fast");
        EXPECT_FLOAT_EQ(slow.MeanFindTime(20, 6, 7), m.range.slowest * m.MeanFindTime(20, 6, 7));
        EXPECT_FLOAT_EQ(fast.MeanFindTime(20, 6, 7), m.range.fastest * m.MeanFindTime(20, 6, 7));
        EXPECT_EQ(slow.cue, m.range.cueLow);
        EXPECT_EQ(fast.cue, m.range.cueHigh);
    }
    // The goals' factors: the average model at ×1.5, the first-time one at ×2.
    EXPECT_EQ(PlayerModel::Named("average").range.slowest, 1.5f);
    EXPECT_EQ(PlayerModel::Named("first-time").range.slowest, 2.0f);
}

TEST(Balance, TheTopScoreIsEveryPairAtTheRisingMultiplierWithoutLuck) {
    // Five turns, each pair in the bar's hold: 30 × (1 + 2 + 3 + 4 + 5). The
    // extra turns of the level are luck and do not count.
    Level level = Board(3, 4, 3, Level::Turn, 5);
    level.bonusHoldTime = 5;
    level.chanceTurn = 1000;
    level.chanceJoker = 200;
    EXPECT_EQ(LevelSim::Balance::TopScore(level), 30 * 15);
    // Without the multiplier every pair scores its 30.
    level.hasBonus = false;
    EXPECT_EQ(LevelSim::Balance::TopScore(level), 30 * 5);
    // A time level: as many pairs as a find every 0.6 s leaves room for.
    Level timed = Board(3, 4, 3, Level::Time, 20);
    timed.hasBonus = false;
    const int pairs = LevelSim::Balance::TopScore(timed) / 30;
    EXPECT_GE(pairs, 18);
    EXPECT_LE(pairs, 20 / 1.0);
}

TEST(Balance, ThresholdsThatNeedLuckOrLoseTheSlowPlayersAreOutOfBounds) {
    Level level = Board(3, 4, 3, Level::Turn, 5);
    level.bonusHoldTime = 5;
    const LevelSim::Balance::Sample none{};
    // The top score without luck is 450: three stars at 410 need more than 90 % of it.
    auto problems = LevelSim::Balance::Problems(level, 20, {200, 300, 410}, none);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("top score without luck (450)"), std::string::npos) << problems[0];
    EXPECT_TRUE(LevelSim::Balance::Problems(level, 20, {200, 300, 405}, none).empty());

    LevelStats lost;
    lost.plays = 100;
    lost.atLeast = {1.0f, 0.6f, 0.1f, 0.0f};
    LevelSim::Balance::Sample slow{};
    slow.averageSlow = lost;
    slow.firstTimeSlow = lost;
    slow.strongPlain = lost;
    problems = LevelSim::Balance::Problems(level, 2, {200, 300, 400}, slow);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("average model at its slow end wins 60 %"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("first-time model at its slow end wins 60 %"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("without random bonuses"), std::string::npos) << problems[2];
    // The first-time model's slow end counts on the first page only.
    EXPECT_EQ(LevelSim::Balance::Problems(level, 9, {200, 300, 400}, slow).size(), 2u);
}

TEST(PlayerModel, EachBoosterOfferedRaisesTheScoreOfAPlayerWhoUsesIt) {
    // Each booster alone on the panel: x2 doubles three turns, freeze holds
    // a high multiplier, help shows a pair that takes long to find (and so
    // more pairs fit into the time).
    struct Case {
        const char* name;
        int flag;
        Level::Types type;
    };
    const Case cases[] = {{"x2", Level::X2, Level::Turn},
                          {"freeze", Level::Freeze, Level::Turn},
                          {"help", Level::Help, Level::Time}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level level = Board(4, 5, 4, c.type, c.type == Level::Turn ? 10 : 40);
        level.hintTime = 0;
        level.booster = c.flag;
        PlayerModel user = PlayerModel::Named("average");
        user.boosters = true;
        user.freezeAt = 2;
        const auto stats = PlayPaired(level, {PlayerModel::Named("average"), user}, 12);
        EXPECT_GT(stats[1].meanScore, stats[0].meanScore);
    }
}

// The simulated boosters last as many turns as the catalogue's.
TEST(Simulation, TheBoostersLastTheCataloguesTurns) {
    engine::Engine catalogues(engine::EngineOptions{.virtualClock = true});
    const auto boosters = App::Services::DataProvider().LoadBoostersData();
    const std::pair<const char*, int> turns[] = {{"freeze", LevelSim::LevelPlayer::kFreezeTurns},
                                                 {"help", LevelSim::LevelPlayer::kHelpTurns},
                                                 {"x2", LevelSim::LevelPlayer::kX2Turns}};
    for (const auto& [name, simulated] : turns) {
        const std::string key = name;
        SCOPED_TRACE(key);
        const auto it =
            std::find_if(boosters.begin(), boosters.end(), [&key](const auto& b) { return b.key == key; });
        ASSERT_NE(it, boosters.end());
        EXPECT_EQ(it->numberOfUses, simulated);
    }
}

TEST(Simulation, APlayIsFixedByItsSeedWhateverTheWorkers) {
    std::vector<Level> levels = {Board(3, 3, 3, Level::Time, 20), Board(3, 4, 3, Level::Turn, 5)};
    levels[0].available = {};
    levels[1].key = "2";
    Simulation::Options options;
    options.plays = 3;
    options.seed = Seed();
    options.models = {PlayerModel::Named("average"), PlayerModel::Named("strong")};
    const auto here = Simulation::Run(levels, options);
    options.jobs = 2;
    const auto spread = Simulation::Run(levels, options);
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t m = 0; m < options.models.size(); ++m)
            for (size_t p = 0; p < 3; ++p)
                EXPECT_EQ(here[l][m][p].ToLine(), spread[l][m][p].ToLine()) << l << " " << m << " " << p;
    // Another seed, another play.
    options.seed += 1;
    options.jobs = 1;
    const auto other = Simulation::Run(levels, options);
    int differ = 0;
    for (size_t p = 0; p < 3; ++p) differ += here[0][0][p].ToLine() != other[0][0][p].ToLine();
    EXPECT_GT(differ, 0);
}

}  // namespace
