// The limits of a level, as the game applies them to a level handed in from
// outside and as the content rules apply them to the shipped levels: each
// broken limit is a clear error naming the source and the field, never a
// crash, a board that could hang or a score that could overflow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/data/Json.h"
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
    auto level = engine::Json::Parse(kGood);
    const auto changes = engine::Json::Parse("{" + members + "}");
    for (const auto& [key, value] : changes.items()) level[key] = value;
    return level.dump();
}

TEST(LevelCheck, ASoundLevelPasses) {
    EXPECT_TRUE(LevelCheck::Problems(Level::FromJson(kGood)).empty());
    EXPECT_NO_THROW(LevelCheck::Parse(kGood, "test_level"));
}

// Each case breaks one limit. The game refuses in play only what it cannot
// play (a crash, a hang, an overflow, a level that never ends); the content
// rules of the shipped levels refuse the rest too.
TEST(LevelCheck, EachBrokenLimitNamesItsField) {
    constexpr bool kPlay = true, kContentOnly = false;
    struct Case {
        std::string text;
        std::string field;  // the problem starts with "<field>:"
        bool refusedInPlay;
    };
    const Case cases[] = {
        {With(R"("key":"one")"), "key", kPlay},
        {With(R"("columns":0)"), "columns", kPlay},
        {With(R"("rows":40,"field":[])"), "rows", kPlay},
        {With(R"("columns":4)"), "field", kPlay},  // 12 cells, 9 values
        {With(R"("field":[1,0,0,0,0,0,0,0,-1])"), "field", kPlay},
        {With(R"("pair":[1])"), "pair", kPlay},
        {With(R"("pair":[3,3])"), "pair", kPlay},
        {With(R"("pair":[0,2])"), "pair", kPlay},
        {With(R"("pair":[1,10])"), "pair", kPlay},
        {With(R"("type":2)"), "type", kPlay},
        {With(R"("type":-1)"), "type", kPlay},
        {With(R"("turn":0)"), "turn", kContentOnly},  // over as soon as play starts
        {With(R"("type":1)"), "time", kContentOnly},  // a time level without seconds: the same
        {With(R"("turn":-1)"), "turn", kPlay},
        {With(R"("type":1,"time":100000)"), "time", kPlay},  // would add seconds past an int
        {With(R"("stars":[100,200])"), "stars", kPlay},
        {With(R"("stars":[100,200,300,400])"), "stars", kPlay},
        {With(R"("stars":[300,200,100])"), "stars", kContentOnly},  // each threshold reached adds a star
        {With(R"("stars":[100,100,300])"), "stars", kContentOnly},
        {With(R"("stars":[-1,200,300])"), "stars", kContentOnly},
        {With(R"("maxScore":250)"), "maxScore", kContentOnly},  // the third mark lies past the bar's end
        {With(R"("maxScore":-5)"), "maxScore", kContentOnly},
        {With(R"("tileSize":2)"), "tileSize", kPlay},
        {With(R"("tileSize":6)"), "tileSize", kPlay},
        {With(R"("pairScore":-30)"), "pairScore", kPlay},
        {With(R"("pairScore":1000001)"), "pairScore", kPlay},
        {With(R"("pairScore":2147483647)"), "pairScore", kPlay},
        {With(R"("tileScore":-1)"), "tileScore", kPlay},
        {With(R"("tileScore":2147483647)"), "tileScore", kPlay},
        {With(R"("available":[0])"), "available", kPlay},
        {With(R"("available":[9])"), "available", kPlay},
        {With(R"("available":[4,12])"), "available", kPlay},
        {With(R"("delayTime":5)"), "delayTime", kContentOnly},  // a slow first show
        {With(R"("delayTime":1e30)"), "delayTime", kPlay},      // a first show that never ends
        {With(R"("bonusDownTime":-1)"), "bonusDownTime", kPlay},
        {With(R"("hasBonus":true,"bonusStartValue":1)"), "bonusHoldTime", kContentOnly},
        {With(R"("bonusStartValue":1000)"), "bonusStartValue", kPlay},
        {With(R"("booster":8)"), "booster", kContentOnly},  // other bits are not counted
        {With(R"("chanceJoker":1001)"), "chanceJoker", kPlay},
        {With(R"("chanceX2":-3)"), "chanceX2", kPlay},
    };
    const auto names = [](const std::vector<std::string>& problems, const std::string& field) {
        for (const auto& p : problems)
            if (p.rfind(field + ":", 0) == 0) return true;
        return false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Level level = Level::FromJson(c.text);
        auto content = LevelCheck::Problems(level);
        ASSERT_FALSE(content.empty());
        EXPECT_TRUE(names(content, c.field)) << content.front();
        auto play = LevelCheck::Problems(level, LevelCheck::Rules::Play);
        if (c.refusedInPlay) {
            ASSERT_FALSE(play.empty());
            EXPECT_TRUE(names(play, c.field)) << play.front();
        } else {
            EXPECT_TRUE(play.empty()) << play.front();
        }
    }
}

// The largest pair the check lets through, at the largest start multiplier
// and doubled, still fits an int.
TEST(LevelCheck, TheLargestScoresOfALevelFitAnInt) {
    const double pair = static_cast<double>(LevelCheck::MaxPoints) * LevelCheck::MaxMultiplier * 2;
    EXPECT_LT(pair, static_cast<double>(std::numeric_limits<int>::max()));
    EXPECT_TRUE(
        LevelCheck::Problems(Level::FromJson(With(R"("pairScore":1000000,"tileScore":1000000)"))).empty());
}

// A pattern of d ones among n positions exists in C(n, d) arrangements; the
// board needs one per tile but the pair's second, from all its counts
// together (a count that has every pattern on the board gives way to another).
TEST(LevelCheck, OnesCountsMustLeaveEnoughPatternsForTheBoard) {
    struct Case {
        int tileSize, columns, rows;
        std::string available;
        bool sound;
    };
    const Case cases[] = {
        {3, 2, 5, "[]", true},  // 10 tiles: 510 patterns of the counts 1..8
        {3, 3, 4, "[]", true},  // 12 tiles: C(9,1) = 9 < 11 alone, but the others
        {3, 3, 4, "[2,3,4,5,6,7]", true},
        {3, 6, 7, "[2,7]", true},      // 42 tiles: C(9,2) + C(9,7) = 72 >= 41
        {3, 6, 7, "[1,8]", false},     // C(9,1) + C(9,8) = 18 < 41
        {3, 6, 7, "[3,4,5,6]", true},  // C(9,3) = 84
        {4, 3, 6, "[]", true},         // 18 tiles of 4 x 4
        {4, 4, 5, "[]", true},         // 20 tiles: the level the board used to refuse
        {4, 4, 5, "[1,15]", true},     // 16 + 16 = 32 >= 19
        {4, 4, 5, "[1]", false},       // 16 < 19
        {5, 5, 6, "[1]", false},       // 30 tiles: C(25,1) = 25 < 29
        {5, 5, 6, "[1,1,24]", true},   // 50 >= 29
        {5, 5, 5, "[1,24]", true},     // 25 tiles
        {3, 3, 3, "[1,1]", true},      // 9 tiles: 9 >= 8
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
        {With(R"("tileSize":7,"chanceBomb":2000)"), "tileSize: must be 3, 4 or 5, is 7; chanceBomb"},
        // The type is read as a checked integer, never wrapped or cut to one.
        {With(R"("type":1e10)"), "test_level: type: expected an integer within range"},
        {With(R"("type":4294967296)"), "test_level: type: expected an integer within range"},
        {With(R"("type":1.9)"), "test_level: type: expected an integer, got a number (1.9)"},
        {With(R"("type":"1")"), R"(test_level: type: expected an integer, got a string ("1"))"},
        {kGood.substr(0, kGood.size() - 1) + R"(,"time":1e309})",
         "test_level: number overflow parsing '1e309'"},
        {kGood.substr(0, kGood.size() - 1) + R"(,"maxScore":)" + std::string(400, '9') + "}",
         "test_level: number overflow parsing '999"},
        // A key given twice is refused, naming it: which one counts is no guess.
        {kGood.substr(0, kGood.size() - 1) + R"(,"turn":3})", R"(test_level: the key "turn" appears twice)"},
        {R"({"key":"1","stars":[1,2,3],"x":{"a":1,"a":2}})", R"(test_level: x: the key "a" appears twice)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (auto rules : {LevelCheck::Rules::Play, LevelCheck::Rules::Content}) {
            try {
                LevelCheck::Parse(c.text, "test_level", rules);
                ADD_FAILURE() << "accepted";
            } catch (const LevelError& e) {
                std::string message = e.what();
                EXPECT_EQ(message.rfind("test_level: ", 0), 0u) << message;
                EXPECT_NE(message.find(c.part), std::string::npos) << message;
            }
        }
    }
}

// A key holding a NUL, an escape sequence or bytes that are not text is shown
// printable in the refusal, so the message is neither cut nor garbled.
TEST(LevelCheck, AKeyOfControlCharactersIsShownPrintable) {
    const std::string keys[] = {std::string("7\0rest", 6), "\x1b[2J\x1b[31mred", "\xff\xfe\r\n", "1\x7f"};
    for (const auto& key : keys) {
        SCOPED_TRACE(::testing::PrintToString(key));
        Level level = Level::FromJson(kGood);
        level.key = key;
        try {
            LevelCheck::Check(level, "test_level", LevelCheck::Rules::Play);
            ADD_FAILURE() << "accepted";
        } catch (const LevelError& e) {
            const std::string message = e.what();
            for (unsigned char c : message) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << message;
            EXPECT_NE(message.find("is not a decimal integer"), std::string::npos) << message;
        }
        try {
            (void)level.Id();
            ADD_FAILURE() << "a number";
        } catch (const std::invalid_argument& e) {
            for (unsigned char c : std::string(e.what())) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << e.what();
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
