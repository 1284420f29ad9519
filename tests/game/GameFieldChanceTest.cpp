// The chances of special tiles and step bonuses: one roll per fill falling
// into consecutive bands, the reset of a won band, the growth of every band
// while nothing is won, the booster bands only for published keys, and the
// roll held back while a special tile stands on the board.
#include <gtest/gtest.h>

#include "game/component/booster/Boosters.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

const char* const kBands[] = {"joker", "bomb", "turn", "time", "freeze", "help", "x2"};

// A board whose first fill leaves every chance where the level put it.
Level QuietLevel() {
    Level level = FullLevel(3, 3);
    return level;
}

TEST(GameFieldChance, AChanceThatIsNeverWonGrowsFiveTimesThenStays) {
    struct Case {
        int start;
        std::vector<int> growth;  // after each of seven empty rolls
    };
    const Case cases[] = {
        {10, {15, 22, 33, 49, 73, 73, 73}},
        {7, {10, 15, 22, 33, 49, 49, 49}},
        {101, {151, 226, 339, 508, 762, 762, 762}},
        {0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        BoardScene scene;
        Level level = QuietLevel();
        level.turn = 20;
        level.time = 60;
        level.chanceTurn = c.start;
        scene.manager->level = level;
        GameManager::OnSetLevel(level);
        for (size_t i = 0; i < c.growth.size(); ++i) {
            // A roll beyond every band wins nothing.
            scene.board->GenerateBonusWithRoll(999);
            EXPECT_EQ(scene.board->Chance("turn"), c.growth[i]) << "after roll " << i + 1;
            EXPECT_EQ(scene.board->ChanceStep("turn"), std::min<int>(static_cast<int>(i) + 1, 5));
        }
        EXPECT_EQ(scene.board->StepBonus(), "");
        EXPECT_EQ(scene.board->TileBonus(), "");
    }
}

TEST(GameFieldChance, TheRollFallsIntoConsecutiveBands) {
    struct Config {
        const char* name;
        Level level;
        std::vector<std::string> boosters;
    };
    Level turnLevel = QuietLevel();
    turnLevel.turn = 20;
    turnLevel.time = 0;
    turnLevel.chanceJoker = 100;
    turnLevel.chanceBomb = 50;
    turnLevel.chanceTurn = 30;
    turnLevel.chanceTime = 500;  // no band on a level without seconds

    Level timeLevel = QuietLevel();
    timeLevel.type = Level::Time;
    timeLevel.turn = 0;
    timeLevel.time = 60;
    timeLevel.chanceTurn = 300;  // no band on a level without turns
    timeLevel.chanceTime = 40;
    timeLevel.chanceFreeze = 5;  // not published: no band
    timeLevel.chanceHelp = 20;
    timeLevel.chanceX2 = 10;

    const Config turn{"turn level", turnLevel, {}};
    const Config time{"time level", timeLevel, {"x2", "bogus", "help"}};
    struct Case {
        const Config* config;
        int roll;
        std::string tile, step;  // what is won; both empty: nothing
    };
    const Case cases[] = {
        {&turn, 0, "joker", ""},  {&turn, 99, "joker", ""}, {&turn, 100, "bomb", ""},
        {&turn, 120, "bomb", ""}, {&turn, 149, "bomb", ""}, {&turn, 150, "", "turn"},
        {&turn, 170, "", "turn"}, {&turn, 179, "", "turn"}, {&turn, 180, "", ""},
        {&turn, 999, "", ""},     {&time, 0, "", "time"},   {&time, 39, "", "time"},
        {&time, 40, "", "x2"},    {&time, 49, "", "x2"},    {&time, 50, "", "help"},
        {&time, 69, "", "help"},  {&time, 70, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config->name) + ", roll " + std::to_string(c.roll));
        BoardScene scene;
        const Level& level = c.config->level;
        scene.manager->level = level;
        GameManager::OnSetLevel(level);
        scene.board->SetAvailableBoosters(c.config->boosters);
        scene.board->GenerateBonusWithRoll(c.roll);
        EXPECT_EQ(scene.board->TileBonus(), c.tile);
        EXPECT_EQ(scene.board->StepBonus(), c.step);
        const bool won = !c.tile.empty() || !c.step.empty();
        const std::map<std::string, int> levelChance = {
            {"joker", level.chanceJoker}, {"bomb", level.chanceBomb},     {"turn", level.chanceTurn},
            {"time", level.chanceTime},   {"freeze", level.chanceFreeze}, {"help", level.chanceHelp},
            {"x2", level.chanceX2}};
        for (const char* band : kBands) {
            // A win leaves every band as it was; a miss grows each by half.
            const int expected = won ? levelChance.at(band)
                                     : static_cast<int>(static_cast<float>(levelChance.at(band)) * 1.5f);
            EXPECT_EQ(scene.board->Chance(band), expected) << band;
            EXPECT_EQ(scene.board->ChanceStep(band), won ? 0 : 1) << band;
        }
    }
}

TEST(GameFieldChance, AWonBandFallsBackToTheLevelsChanceAndABoosterResetsAllThree) {
    struct Case {
        int roll;
        std::string won;
        std::vector<std::string> reset;  // bands back at the level's chance, counter 0
    };
    // After two misses the bands are joker 22, bomb 45, turn 67, freeze 45,
    // help 67, x2 90: joker [0, 22), bomb [22, 67), turn [67, 134),
    // x2 [134, 224), freeze [224, 269), help [269, 336).
    const Case cases[] = {
        {21, "joker", {"joker"}},
        {22, "bomb", {"bomb"}},
        {133, "turn", {"turn"}},
        {134, "x2", {"freeze", "help", "x2"}},
        {268, "freeze", {"freeze", "help", "x2"}},
        {335, "help", {"freeze", "help", "x2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        BoardScene scene;
        Level level = QuietLevel();
        level.turn = 20;
        level.chanceJoker = 10;
        level.chanceBomb = 20;
        level.chanceTurn = 30;
        level.chanceFreeze = 20;
        level.chanceHelp = 30;
        level.chanceX2 = 40;
        scene.manager->level = level;
        GameManager::OnSetLevel(level);
        scene.board->SetAvailableBoosters({"x2", "freeze", "help"});
        scene.board->GenerateBonusWithRoll(999);
        scene.board->GenerateBonusWithRoll(999);
        std::map<std::string, int> grown;
        for (const char* band : kBands) grown[band] = scene.board->Chance(band);
        ASSERT_EQ(grown["x2"], 90);

        scene.board->GenerateBonusWithRoll(c.roll);
        const std::string tile = scene.board->TileBonus(), step = scene.board->StepBonus();
        EXPECT_EQ(tile.empty() ? step : tile, c.won);
        const std::map<std::string, int> levelChance = {
            {"joker", 10}, {"bomb", 20}, {"turn", 30}, {"time", 0}, {"freeze", 20}, {"help", 30}, {"x2", 40}};
        for (const char* band : kBands) {
            const bool reset = std::find(c.reset.begin(), c.reset.end(), band) != c.reset.end();
            EXPECT_EQ(scene.board->Chance(band), reset ? levelChance.at(band) : grown[band]) << band;
            EXPECT_EQ(scene.board->ChanceStep(band), reset ? 0 : 2) << band;
        }
    }
}

TEST(GameFieldChance, BoostersThePanelDidNotPublishAreNeverWon) {
    BoardScene scene;
    Level level = QuietLevel();
    level.chanceFreeze = 1000;
    level.chanceHelp = 1000;
    level.chanceX2 = 1000;
    scene.manager->level = level;
    GameManager::OnSetLevel(level);
    for (int roll : {0, 500, 999}) {
        scene.board->GenerateBonusWithRoll(roll);
        EXPECT_EQ(scene.board->StepBonus(), "");
    }
    // The board hears which boosters the panel put up.
    App::Component::Game::Boosters::OnAvailable({"help"});
    EXPECT_EQ(scene.board->AvailableBoosters(), std::vector<std::string>{"help"});
    scene.board->GenerateBonusWithRoll(999);
    EXPECT_EQ(scene.board->StepBonus(), "help");
}

TEST(GameFieldChance, NoRollWhileTheJokerStandsOnTheBoard) {
    BoardScene scene(TestSeed());
    Level level = FullLevel(4, 4, 4);
    level.chanceJoker = 100;
    scene.Play(level);
    // Successes on the pair until a refill has won the joker.
    for (int i = 0; i < 50 && scene.board->TileBonus().empty(); ++i) {
        auto pair = scene.PairSlots();
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[0])));
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[1])));
        ASSERT_TRUE(scene.Settle());
    }
    ASSERT_EQ(scene.board->TileBonus(), "joker") << "the joker was never won";
    ASSERT_EQ(scene.board->Chance("joker"), 100);
    ASSERT_EQ(scene.board->ChanceStep("joker"), 0);

    // While it stands there, refills make no roll: the band neither grows nor wins again.
    for (int i = 0; i < 10; ++i) {
        auto pair = scene.PairSlots();
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[0])));
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[1])));
        ASSERT_TRUE(scene.Settle());
        ASSERT_EQ(scene.CheckInvariant(level), "");
        EXPECT_EQ(scene.board->Chance("joker"), 100);
        EXPECT_EQ(scene.board->ChanceStep("joker"), 0);
        EXPECT_EQ(scene.SlotsOf("joker").size(), 1u);
    }

    // The success that takes the joker away rolls again at its refill.
    ASSERT_TRUE(scene.Tap(scene.TileAt(scene.SpecialSlot())));
    ASSERT_TRUE(scene.Tap(scene.TileAt(scene.SingleSlot())));
    ASSERT_TRUE(scene.Settle());
    const bool wonAgain = scene.board->TileBonus() == "joker" && scene.board->ChanceStep("joker") == 0;
    const bool grew = scene.board->ChanceStep("joker") == 1 && scene.board->Chance("joker") == 150;
    EXPECT_TRUE(wonAgain || grew);
}

}  // namespace
}  // namespace board_test
