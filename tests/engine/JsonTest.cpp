// JSON records: constructor defaults for missing keys, ignored unknown keys,
// compact output in declaration order, errors that name the field, and the
// repeated-key check of the strict reader.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include "engine/data/Json.h"
#include "engine/testing/TestSeed.h"

using engine::JsonError;
namespace Json = engine::Json;

namespace demo {

struct Tier {
    int goal = 0;
    int reward = 5;
    bool operator==(const Tier&) const = default;
};
ENGINE_JSON_RECORD(Tier, goal, reward)

struct Card {
    std::string key = "none";
    int price = 10;
    float chance = 0.25f;
    bool open = true;
    std::vector<std::string> tags;
    std::vector<Tier> tiers;
    Tier best;
    std::vector<float> weights;
    long long big = 0;
    unsigned count = 7;
    bool operator==(const Card&) const = default;
};
ENGINE_JSON_RECORD(Card, key, price, chance, open, tags, tiers, best, weights, big, count)

}  // namespace demo

using demo::Card;
using demo::Tier;

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Card c = Json::FromJson<Card>(
        R"({"unknown":{"deep":[1,{"x":null}]},"price":3,"tiers":[{"goal":4},{}],"best":{"reward":9},"zzz":1})");
    EXPECT_EQ(c.key, "none");
    EXPECT_EQ(c.price, 3);
    EXPECT_EQ(c.chance, 0.25f);
    EXPECT_TRUE(c.open);
    EXPECT_EQ(c.tiers, (std::vector<Tier>{{4, 5}, {0, 5}}));
    EXPECT_EQ(c.best, (Tier{0, 9}));
    EXPECT_EQ(c.count, 7u);
    EXPECT_EQ(Json::FromJson<Card>("{}"), Card{});
}

TEST(Json, WritesCompactlyInDeclarationOrderAndReadsBack) {
    Card c;
    c.key = "x2";
    c.price = -3;
    c.chance = 0.2f;
    c.open = false;
    c.tags = {"a", "\"quoted\"\n", "ё"};
    c.tiers = {{1, 2}, {3, 4}};
    c.best = {5, 6};
    c.weights = {0.1f, 1.0f, 1e-7f, 3.4e38f};
    c.big = 1LL << 40;
    c.count = 4000000000u;
    const std::string text = Json::ToJson(c);
    EXPECT_EQ(text, R"({"key":"x2","price":-3,"chance":0.2,"open":false,"tags":["a","\"quoted\"\n","ё"],)"
                    R"("tiers":[{"goal":1,"reward":2},{"goal":3,"reward":4}],"best":{"goal":5,"reward":6},)"
                    R"("weights":[0.1,1.0,1e-07,3.4e+38],"big":1099511627776,"count":4000000000})");
    EXPECT_EQ(Json::FromJson<Card>(text), c);
    EXPECT_EQ(Json::FromJsonStrict<Card>(text), c);
}

TEST(Json, EveryFiniteFloatReadsBackExactly) {
    const unsigned long long seed = engine::TestSeed("json floats");
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        Card c;
        c.chance = f;
        Card back = Json::FromJson<Card>(Json::ToJson(c));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.chance), std::bit_cast<std::uint32_t>(f))
            << "seed " << seed << " float " << f;
    }
}

TEST(Json, NumbersThatFitTheirFieldAreAccepted) {
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":4.0})").price, 4);
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":-2147483648})").price, INT_MIN);
    EXPECT_EQ(Json::FromJson<Card>(R"({"chance":1})").chance, 1.0f);
    EXPECT_EQ(Json::FromJson<Card>(R"({"count":4294967295})").count, 4294967295u);
}

TEST(Json, WrongKindsNameTheField) {
    struct Case {
        const char* text;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"price":"3"})", "price", R"(expected an integer, got a string ("3"))"},
        {R"({"price":2.5})", "price", "expected an integer, got a number (2.5)"},
        {R"({"price":2147483648})", "price", "expected an integer within range"},
        {R"({"price":1e20})", "price", "expected an integer within range"},
        {R"({"count":-1})", "count", "expected a non-negative integer"},
        {R"({"key":null})", "key", "expected a string, got null"},
        {R"({"key":5})", "key", "expected a string, got a number (5)"},
        {R"({"open":1})", "open", "expected true or false"},
        {R"({"chance":"0.5"})", "chance", "expected a number"},
        {R"({"chance":1e39})", "chance", "expected a number within range"},
        {R"({"tags":"a"})", "tags", "expected an array, got a string"},
        {R"({"tags":["a",1]})", "tags[1]", "expected a string, got a number (1)"},
        {R"({"best":[]})", "best", "expected an object, got an array"},
        {R"({"tiers":[{"goal":1},{"goal":"x"}]})", "tiers[1].goal", "expected an integer, got a string"},
        {R"({"tiers":[{},7]})", "tiers[1]", "expected an object, got a number (7)"},
        {R"([1,2])", "", "expected an object, got an array"},
        {R"("card")", "", "expected an object, got a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Json::FromJson<Card>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason().rfind(c.reason, 0), 0u) << e.what();
            if (*c.path) {
                EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ": ", 0), 0u) << e.what();
            }
        }
    }
}

TEST(Json, TextThatIsNotJsonSaysWhere) {
    const char* cases[] = {"",           "{\"price\":3", "{\"price\":3} x", "{'price':3}", "{\"price\":03}",
                           "{\"a\":1,}", "\xff"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            Json::FromJson<Card>(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), "");
            EXPECT_NE(e.Reason().find("parse error at line 1, column"), std::string::npos) << e.what();
            EXPECT_EQ(e.Reason().find("[json.exception"), std::string::npos) << e.what();
        }
    }
}

TEST(Json, StrictReaderRefusesRepeatedKeys) {
    struct Case {
        const char* text;
        const char* path;  // nullptr: accepted
        const char* key;
    };
    const Case cases[] = {
        {R"({"key":"a","key":"b"})", "", "key"},
        {R"({"price":1,"tiers":[{"goal":1},{"goal":2,"reward":1,"goal":3}]})", "tiers[1]", "goal"},
        {R"({"best":{"goal":1,"goal":1}})", "best", "goal"},
        {R"({"x":[[1],[2,{"a":{"b":1,"b":2}}]]})", "x[1][1].a", "b"},
        {R"({"unknown":{"a":1,"a":2}})", "unknown", "a"},
        {R"({"best":{"goal":1},"tiers":[{"goal":1},{"goal":2}],"goal":3})", nullptr, nullptr},
        {R"([{"a":1},{"a":2}])", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NO_THROW(Json::Parse(c.text));
        if (!c.path) {
            EXPECT_NO_THROW(Json::ParseStrict(c.text));
            continue;
        }
        try {
            Json::ParseStrict(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason(), std::string("the key \"") + c.key + "\" appears twice");
        }
    }
    EXPECT_THROW(Json::FromJsonStrict<Card>(R"({"price":1,"price":2})"), JsonError);
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":1,"price":2})").price, 2);
}

TEST(Json, ValuesThatCannotBeWrittenAreErrors) {
    Card c;
    c.chance = std::numeric_limits<float>::infinity();
    try {
        Json::ToJson(c);
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), "chance");
    }
    c = Card{};
    c.weights = {1.0f, std::nanf("")};
    try {
        Json::ToJson(c);
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), "weights[1]");
    }
    c = Card{};
    c.tags = {"ok", "bad \xc3"};
    EXPECT_THROW(Json::ToJson(c), JsonError);
}
