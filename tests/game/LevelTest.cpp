// The level record: its defaults, the JSON form of a level file, and the
// answers derived from it (number, boosters, stars, goal).
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/data/Json.h"
#include "game/entity/Level.h"

using App::Entity::Level;

namespace {

TEST(Level, AFileWithOnlyAKeyKeepsEveryDefault) {
    Level level = Level::FromJson(R"({"key":"7"})");
    EXPECT_EQ(level.Id(), 7);
    EXPECT_EQ(level.columns, 2);
    EXPECT_EQ(level.rows, 2);
    // One entry per cell: the default 2 columns × 2 rows give 4 zeros, so changing either default
    // size changes this expected length too.
    EXPECT_EQ(level.field, std::vector<int>(4, 0));
    EXPECT_TRUE(level.pair.empty());
    EXPECT_EQ(level.type, Level::Turn);
    EXPECT_EQ(level.tileSize, 3);
    EXPECT_EQ(level.pairScore, 30);
    EXPECT_EQ(level.tileScore, 10);
    EXPECT_EQ(level.stars, std::vector<int>(3, 0));
    EXPECT_TRUE(level.available.empty());
    EXPECT_FALSE(level.hasBonus);
    EXPECT_EQ(level.booster, 0);
    EXPECT_EQ(level.chanceJoker + level.chanceBomb + level.chanceTime + level.chanceTurn +
                  level.chanceFreeze + level.chanceHelp + level.chanceX2,
              0);
    // A fresh record writes the same as one read from the short file.
    EXPECT_EQ(level.ToJson(), [] {
        Level l;
        l.key = "7";
        return l.ToJson();
    }());
}

TEST(Level, ReadsEveryKeyAndWritesItBackInDeclarationOrder) {
    // The final check compares strings, so this text has to match the writer's output exactly: no
    // spaces, keys in the order of the record, and whole floats written with their decimal, as in
    // 2.0.
    const std::string text =
        R"({"key":"12","columns":3,"rows":2,"field":[1,1,0,1,1,-1],"pair":[1,4],"type":1,"time":60,"turn":0,)"
        R"("stars":[100,200,300],"maxScore":400,"tileSize":4,"pairScore":25,"tileScore":5,"available":[2,3],)"
        R"("hintTime":2.5,"delayTime":0.05,"hasBonus":true,"bonusStartValue":1.5,"bonusHoldTime":2.0,)"
        R"("bonusDownTime":3.0,"booster":6,"chanceJoker":11,"chanceBomb":12,"chanceTime":13,"chanceTurn":14,)"
        R"("chanceFreeze":15,"chanceHelp":16,"chanceX2":17})";
    Level level = Level::FromJson(text);
    EXPECT_EQ(level.type, Level::Time);
    EXPECT_EQ(level.field, (std::vector<int>{1, 1, 0, 1, 1, -1}));
    EXPECT_FLOAT_EQ(level.delayTime, 0.05f);
    EXPECT_EQ(level.chanceX2, 17);
    EXPECT_EQ(level.ToJson(), text);
}

TEST(Level, IgnoresUnknownKeysAndNamesAWrongKind) {
    EXPECT_EQ(Level::FromJson(R"({"key":"3","colour":"red","rows":5})").rows, 5);
    // A try block instead of EXPECT_THROW, because the error's path is checked as well;
    // ADD_FAILURE fails the test if nothing is thrown.
    try {
        Level::FromJson(R"({"key":"3","tileSize":"4"})");
        ADD_FAILURE() << "no error";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(e.Path(), "tileSize");
    }
    // The key must be a JSON string, so a bare number is refused; the next text breaks off after
    // its comma.
    EXPECT_THROW(Level::FromJson(R"({"key":3})"), engine::JsonError);
    EXPECT_THROW(Level::FromJson(R"({"key":"3",)"), engine::JsonError);
}

TEST(Level, IdParsesTheKeyAsADecimalInteger) {
    struct Case {
        const char* key;
        int id;
    };
    // Leading zeros are dropped and do not switch to octal, and a minus sign is accepted.
    for (auto c : {Case{"1", 1}, Case{"10", 10}, Case{"007", 7}, Case{"-2", -2}}) {
        Level level;
        level.key = c.key;
        EXPECT_EQ(level.Id(), c.id) << c.key;
    }
    // The whole key must be an optional minus and digits that fit an int. A bare std::stoi would
    // not do: it accepts "1x", " 1" and "+1", and reports the last key's overflow as out_of_range,
    // which is not an invalid_argument.
    for (const char* bad : {"", "x", "1x", " 1", "1 ", "+1", "1.0", "99999999999"}) {
        Level level;
        level.key = bad;
        EXPECT_THROW(level.Id(), std::invalid_argument) << '"' << bad << '"';
    }
}

TEST(Level, BoosterFlags) {
    struct Case {
        int booster, query;
        int count;
        bool has;
    };
    // Only bits 1, 2 and 4 are counted: 15 gives 3 and 8 gives 0. A query needs all its bits
    // present, so 1 does not have 3, while the empty query 0 always holds.
    const Case cases[] = {
        {7, 7, 3, true}, {8, 1, 0, false}, {1, 3, 1, false}, {3, 3, 2, true},
        {0, 0, 0, true}, {5, 4, 2, true},  {2, 1, 1, false}, {15, 2, 3, true},
    };
    for (const auto& c : cases) {
        Level level;
        level.booster = c.booster;
        EXPECT_EQ(level.CountBoosters(), c.count) << c.booster;
        EXPECT_EQ(level.HasBooster(c.query), c.has) << c.booster << " has " << c.query;
    }
}

TEST(Level, StarsAndGoal) {
    Level level;
    level.stars = {100, 200, 300};
    struct Case {
        int score, star, goal;
    };
    // Reaching a threshold exactly earns its star: 100 gives one star and moves the goal to 200.
    // Past the last threshold the goal stays at 300.
    for (auto c : {Case{0, 0, 100}, Case{99, 0, 100}, Case{100, 1, 200}, Case{200, 2, 300}, Case{250, 2, 300},
                   Case{300, 3, 300}, Case{350, 3, 300}}) {
        EXPECT_EQ(level.GetStar(c.score), c.star) << c.score;
        EXPECT_EQ(level.GetGoal(c.score), c.goal) << c.score;
    }
    // Every threshold is tested, not only up to the first one missed.
    level.stars = {300, 100, 200};
    // Only 100 is reached, so one star; the goal is then the entry at index 1, which is 100 again.
    EXPECT_EQ(level.GetStar(150), 1);
    EXPECT_EQ(level.GetGoal(150), 100);
    // Short threshold lists do not read past their end.
    level.stars = {50};
    // One star would point at index 1 of a one-entry list, so the goal stays at the last entry,
    // 50; an empty list gives 0.
    EXPECT_EQ(level.GetGoal(60), 50);
    level.stars = {};
    EXPECT_EQ(level.GetGoal(60), 0);
}

}  // namespace
