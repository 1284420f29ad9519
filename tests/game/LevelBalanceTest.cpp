// The shipped level list against the balance bounds (game/balance/Balance.h),
// re-played by the difficulty simulator with a fixed seed and a small sample:
// a changed rule or number that unbalances a level fails here. One test per
// page of nine levels, so that the pages run side by side. A sample this small
// fails a level only when it lies beyond what a level on the bound would give
// once in two hundred times; `./dev levels` measures with hundreds of plays.
// The bounds are kept at the slow ends of the models' timing ranges too (the
// average model at ×1.5 wins, the first-time model at ×2 wins page 1), and
// three stars need no luck (at most 90 % of the level's top score without
// random bonuses, and reached by the strong model on the level without them).
//
// Also the economy of a player who clears every level with one star: the
// achievements let such a player buy some boosters, never one for every level.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/balance/Balance.h"
#include "game/balance/LevelStats.h"
#include "game/balance/PlayerModel.h"
#include "game/services/DataProvider.h"
#include "tools/levelsim/Economy.h"
#include "tools/levelsim/LevelFiles.h"
#include "tools/levelsim/Simulation.h"

namespace {

using LevelSim::Balance;
using LevelSim::LevelStats;
using LevelSim::PlayerModel;
using LevelSim::Simulation;

constexpr int kPlays = 30;
constexpr float kAlpha = 0.005f;

std::vector<LevelSim::LevelFile> ShippedLevels() {
    return LevelSim::LevelFiles::Load(std::filesystem::path(PAIRHUNT_ASSETS_DIR) / "Levels");
}

// The seed of the sample: fixed, unless LEVELS_SEED asks for another (to see
// whether a failure is the level's or the sample's). Printed either way.
std::uint64_t Seed() {
    std::uint64_t seed = 20240611;
    if (const char* s = std::getenv("LEVELS_SEED")) seed = std::strtoull(s, nullptr, 10);
    std::printf("level balance seed: %llu (another with LEVELS_SEED=<n>)\n",
                static_cast<unsigned long long>(seed));
    return seed;
}

int PageCount() {
    const size_t levels = ShippedLevels().size();
    return static_cast<int>((levels + Balance::kPage - 1) / Balance::kPage);
}

class LevelBalance : public ::testing::TestWithParam<int> {};

TEST_P(LevelBalance, EveryLevelOfThePageKeepsTheBounds) {
    const auto files = ShippedLevels();
    const size_t begin = static_cast<size_t>(GetParam()) * Balance::kPage;
    std::vector<App::Entity::Level> levels;
    for (size_t i = begin; i < files.size() && i < begin + Balance::kPage; ++i)
        levels.push_back(files[i].level);
    ASSERT_FALSE(levels.empty());

    // The models in the middle of their ranges, the first-time and the
    // average model at the slow end of theirs, and the strong model on the
    // levels without luck.
    using End = PlayerModel::End;
    Simulation::Options options;
    options.plays = kPlays;
    options.seed = Seed();
    options.models = {PlayerModel::Named("first-time"), PlayerModel::Named("average"),
                      PlayerModel::Named("strong"), PlayerModel::Named("first-time").AtEnd(End::Slow),
                      PlayerModel::Named("average").AtEnd(End::Slow)};
    options.upToLevel = {Balance::kPage, 0, 0, Balance::kPage, 0};
    const auto results = Simulation::Run(levels, options);
    std::vector<App::Entity::Level> plain;
    for (const auto& level : levels) plain.push_back(Balance::Plain(level));
    Simulation::Options plainOptions = options;
    plainOptions.models = {PlayerModel::Named("strong")};
    plainOptions.upToLevel = {0};
    const auto plainResults = Simulation::Run(plain, plainOptions);

    for (size_t l = 0; l < levels.size(); ++l) {
        const auto& level = levels[l];
        SCOPED_TRACE("level " + level.key);
        const size_t index = begin + l;
        ASSERT_EQ(level.Id(), static_cast<int>(index) + 1) << "keys run 1, 2, 3, ... in list order";
        const Balance::Sample sample{
            LevelStats::Of(results[l][0], level.stars), LevelStats::Of(results[l][1], level.stars),
            LevelStats::Of(results[l][2], level.stars), LevelStats::Of(results[l][3], level.stars),
            LevelStats::Of(results[l][4], level.stars), LevelStats::Of(plainResults[l][0], level.stars)};
        ASSERT_GT(sample.averageSlow.plays, 0);
        ASSERT_GT(sample.strongPlain.plays, 0);
        for (const auto& problem : Balance::Problems(level, index, level.stars, sample, kAlpha))
            ADD_FAILURE() << problem;
        // The models keep their order: a slower player does not score more.
        EXPECT_LT(sample.average.meanScore, sample.strong.meanScore);
        if (sample.firstTime.plays > 0) {
            EXPECT_LT(sample.firstTime.meanScore, sample.average.meanScore);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, LevelBalance, ::testing::Range(0, PageCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Page" + std::to_string(info.param + 1);
                         });

TEST(LevelEconomy, AOneStarPlayerBuysSomeBoostersButNeverOneForEveryLevel) {
    const auto files = ShippedLevels();
    std::vector<App::Entity::Level> levels;
    std::vector<std::vector<int>> stars;
    for (const auto& f : files) {
        levels.push_back(f.level);
        stars.push_back(f.level.stars);
    }
    Simulation::Options options;
    options.plays = 10;
    options.seed = Seed();
    options.models = {PlayerModel::Named("average")};
    const auto results = Simulation::Run(levels, options);
    std::vector<std::vector<LevelSim::PlayResult>> plays;
    for (const auto& l : results) plays.push_back(l[0]);

    engine::Engine catalogues(engine::EngineOptions{.virtualClock = true});
    App::Services::DataProvider provider;
    const auto totals = LevelSim::Economy::Campaigns(levels, stars, plays, provider.LoadAchievementsData(),
                                                     provider.LoadBoostersData());
    const float all = static_cast<float>(totals.startBoosters) + totals.boostersWon + totals.boughtBoosters;
    EXPECT_GE(totals.boughtBoosters, LevelSim::Economy::kFewestBought) << totals.rubies << " rubies";
    EXPECT_LE(all / static_cast<float>(levels.size()), LevelSim::Economy::kMostPerLevel)
        << totals.startBoosters << " owned, " << totals.boostersWon << " won, " << totals.boughtBoosters
        << " bought";
}

}  // namespace
