// The limits of a level, as applied to a level handed in from outside: each
// broken limit is a clear error naming the source and the field, never a
// crash or a board that could hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/entity/LevelCheck.h"

using App::Entity::Level;
using App::Entity::LevelCheck;
using App::Entity::LevelError;

namespace {

// A small sound level: 3 x 3, every cell a tile, 10 turns.
const std::string kGood =
    R"({"key":"1","columns":3,"rows":3,"field":[1,1,1,1,1,1,1,1,1],"turn":10,"stars":[100,200,300]})";

// kGood with some keys replaced or added.
std::string With(const std::string& members) {
    return kGood.substr(0, kGood.size() - 1) + "," + members + "}";
}

TEST(LevelCheck, ASoundLevelPasses) {
    EXPECT_TRUE(LevelCheck::Problems(Level::FromJson(kGood)).empty());
    EXPECT_NO_THROW(LevelCheck::Parse(kGood, "test_level"));
}

TEST(LevelCheck, EachBrokenLimitNamesItsField) {
    struct Case {
        std::string text;
        std::string field;  // the problem starts with "<field>:"
    };
    const Case cases[] = {
        {With(R"("key":"one")"), "key"},
        {With(R"("columns":0)"), "columns"},
        {With(R"("rows":40,"field":[])"), "rows"},
        {With(R"("columns":4)"), "field"},  // 12 cells, 9 values
        {With(R"("field":[1,0,0,0,0,0,0,0,-1])"), "field"},
        {With(R"("pair":[1])"), "pair"},
        {With(R"("pair":[3,3])"), "pair"},
        {With(R"("pair":[0,2])"), "pair"},
        {With(R"("pair":[1,10])"), "pair"},
        {With(R"("type":2)"), "type"},
        {With(R"("turn":0)"), "turn"},
        {With(R"("type":1)"), "time"},  // a time level without seconds
        {With(R"("type":1,"time":100000)"), "time"},
        {With(R"("stars":[100,200])"), "stars"},
        {With(R"("stars":[100,200,300,400])"), "stars"},
        {With(R"("stars":[300,200,100])"), "stars"},
        {With(R"("stars":[-1,200,300])"), "stars"},
        {With(R"("maxScore":250)"), "maxScore"},
        {With(R"("tileSize":2)"), "tileSize"},
        {With(R"("tileSize":6)"), "tileSize"},
        {With(R"("pairScore":-30)"), "pairScore"},
        {With(R"("tileScore":-1)"), "tileScore"},
        {With(R"("available":[0])"), "available"},
        {With(R"("available":[9])"), "available"},
        {With(R"("available":[4,12])"), "available"},
        {With(R"("delayTime":5)"), "delayTime"},
        {With(R"("bonusDownTime":-1)"), "bonusDownTime"},
        {With(R"("hasBonus":true,"bonusStartValue":1)"), "bonusHoldTime"},
        {With(R"("booster":8)"), "booster"},
        {With(R"("chanceJoker":1001)"), "chanceJoker"},
        {With(R"("chanceX2":-3)"), "chanceX2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto problems = LevelCheck::Problems(Level::FromJson(c.text));
        ASSERT_FALSE(problems.empty());
        bool named = false;
        for (const auto& p : problems) named = named || p.rfind(c.field + ":", 0) == 0;
        EXPECT_TRUE(named) << problems.front();
    }
}

// A pattern of d ones among n positions exists in C(n, d) arrangements; the
// board may need one per tile but the pair's second.
TEST(LevelCheck, OnesCountsMustLeaveEnoughPatternsForTheBoard) {
    struct Case {
        int tileSize, columns, rows;
        std::string available;
        bool sound;
    };
    const Case cases[] = {
        {3, 2, 5, "[]", true},   // 10 tiles: C(9,1) = 9 patterns, 9 needed
        {3, 3, 4, "[]", false},  // 12 tiles: C(9,1) = 9 < 11
        {3, 3, 4, "[2,3,4,5,6,7]", true},
        {3, 6, 7, "[2,7]", false},     // 42 tiles: C(9,2) = 36 < 41
        {3, 6, 7, "[3,4,5,6]", true},  // C(9,3) = 84
        {4, 3, 6, "[]", false},        // 18 tiles: C(16,1) = 16 < 17
        {4, 3, 6, "[2,3,13,14]", true},
        {4, 4, 5, "[]", false},     // 20 tiles: C(16,1) = 16 < 19
        {4, 4, 5, "[2,14]", true},  // C(16,2) = 120
        {5, 5, 6, "[1]", false},    // 30 tiles: C(25,1) = 25 < 29
        {5, 5, 5, "[1,24]", true},  // 25 tiles: C(25,1) = 25 >= 24
    };
    for (const auto& c : cases) {
        Level level;
        level.key = "1";
        level.turn = 5;
        level.stars = {1, 2, 3};
        level.tileSize = c.tileSize;
        level.columns = c.columns;
        level.rows = c.rows;
        level.field.assign(static_cast<size_t>(c.columns * c.rows), 1);
        level.available = Level::FromJson(R"({"available":)" + c.available + "}").available;
        SCOPED_TRACE(std::to_string(c.tileSize) + " " + std::to_string(c.columns) + "x" +
                     std::to_string(c.rows) + " " + c.available);
        auto problems = LevelCheck::Problems(level);
        EXPECT_EQ(problems.empty(), c.sound) << (problems.empty() ? "" : problems.front());
    }
}

TEST(LevelCheck, ParseNamesTheSourceForTextAndLimitErrors) {
    struct Case {
        std::string text;
        std::string part;
    };
    const Case cases[] = {
        {"", "test_level: "},
        {"{not json", "test_level: "},
        {"[]", "test_level: "},
        {R"({"key":"1","tileSize":"big"})", "tileSize"},
        {With(R"("tileSize":7)"), "test_level: tileSize: must be 3, 4 or 5, is 7"},
        {With(R"("tileSize":7,"booster":9)"), "tileSize: must be 3, 4 or 5, is 7; booster"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LevelCheck::Parse(c.text, "test_level");
            ADD_FAILURE() << "accepted";
        } catch (const LevelError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind("test_level: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
        }
    }
}

// Whatever an outside tool hands in, the check answers with a level or a
// LevelError; nothing else escapes.
TEST(LevelCheck, RandomlyDamagedLevelTextsGiveALevelOrALevelError) {
    // PAIRHUNT_TEST_SEED=<n> repeats a run.
    const char* fixed = std::getenv("PAIRHUNT_TEST_SEED");
    unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("LevelCheck.RandomlyDamagedLevelTextsGiveALevelOrALevelError seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string base = With(R"("pair":[1,9],"available":[2,3,4],"hasBonus":true,"bonusHoldTime":2)");
    const std::string alphabet = "{}[]\",:0123456789-.eE truefalsn";
    int accepted = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string text = base;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        try {
            Level level = LevelCheck::Parse(text, "test_level");
            EXPECT_TRUE(LevelCheck::Problems(level).empty());
            ++accepted;
        } catch (const LevelError&) {
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
