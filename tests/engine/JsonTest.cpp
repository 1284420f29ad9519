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

// Small records go through the reader and writer of engine::Json, and both the values and the
// errors are compared. ENGINE_JSON_RECORD lists a struct's fields, after which FromJson and ToJson
// handle it, also when nested as a field or an array element, as Tier is in Card. FromJsonStrict
// and ParseStrict add the check for repeated keys. A failure arrives as a JsonError with a path to
// the place and a reason. Most tests of failures run a table of texts through one try block, where
// ADD_FAILURE catches a text that was wrongly accepted.
struct Tier {
    int goal = 0;
    int reward = 5;
    bool operator==(const Tier&) const = default;
};
ENGINE_JSON_RECORD(Tier, goal, reward)

struct Card {
    // The defaults of key, price, chance, open and count differ from empty and zero, so a field
    // the reader cleared instead of leaving alone shows up in a comparison.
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
    // Floats are compared exactly here, so a round trip that loses the last bit fails.
    bool operator==(const Card&) const = default;
};
ENGINE_JSON_RECORD(Card, key, price, chance, open, tags, tiers, best, weights, big, count)

// An enum field, and integers of the widest kinds.
struct Wide {
    // The underlying type sets the accepted range: that of int, not just the two named values.
    enum Kind : int { Plain = 0, Fancy = 1 };
    Kind kind = Plain;
    std::int64_t wide = 0;
    std::uint64_t huge = 0;
    std::uint8_t small = 0;
};
ENGINE_JSON_RECORD(Wide, kind, wide, huge, small)

}  // namespace demo

using demo::Card;
using demo::Tier;
using demo::Wide;

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // Defaults apply inside nested records too: the tiers become {4, 5} and {0, 5}, and best
    // becomes {0, 9}. The unknown value is skipped whole, including its arrays and the null.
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
    // Must be written as 0.2. Widened to double and printed in full it would read
    // 0.20000000298023224.
    c.chance = 0.2f;
    c.open = false;
    // The quotes and the line break are escaped in the output, while the Cyrillic letter stays as
    // plain UTF-8.
    c.tags = {"a", "\"quoted\"\n", "ё"};
    c.tiers = {{1, 2}, {3, 4}};
    c.best = {5, 6};
    // Covers the forms a float can take in the text: a whole number keeps its ".0", and very small
    // or large values use an exponent.
    c.weights = {0.1f, 1.0f, 1e-7f, 3.4e38f};
    // 2^40 and the count of four billion do not fit an int, so a detour through one would change
    // them.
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
        // Random bit patterns reach every exponent, both signs and the subnormal numbers, which an
        // even spread of values would rarely touch. About one pattern in 256 is an infinity or
        // NaN, some 78 of the 20000, and is skipped because JSON cannot hold it.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        Card c;
        c.chance = f;
        Card back = Json::FromJson<Card>(Json::ToJson(c));
        // Compares bits, since 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.chance), std::bit_cast<std::uint32_t>(f))
            << "seed " << seed << " float " << f;
    }
}

// A number is judged by its value, not its spelling: 4.0 has no fraction and suits an int, and 1
// suits a float. The other two texts are the lowest int and the highest unsigned value.
TEST(Json, NumbersThatFitTheirFieldAreAccepted) {
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":4.0})").price, 4);
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":-2147483648})").price, INT_MIN);
    EXPECT_EQ(Json::FromJson<Card>(R"({"chance":1})").chance, 1.0f);
    EXPECT_EQ(Json::FromJson<Card>(R"({"count":4294967295})").count, 4294967295u);
}

TEST(Json, WrongKindsNameTheField) {
    struct Case {
        const char* text;
        // Field names joined with dots and array positions counted from zero, as in tiers[1].goal;
        // empty when the outermost value itself is wrong.
        const char* path;
        const char* reason;
    };
    // The range cases step just over an edge: 2147483648 is one more than the largest int, and
    // 1e39 exceeds the largest float, about 3.4e38. A fraction such as 2.5 is refused, not cut to
    // 2.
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
            // rfind from position 0 asks whether the reason starts with the text, so a case may
            // leave out the quoted value that follows.
            EXPECT_EQ(e.Reason().rfind(c.reason, 0), 0u) << e.what();
            // what() puts the path and a colon before the reason; with no path there is nothing to
            // put in front.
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
            // The text is refused as a whole, so no field is blamed, even where a good price comes
            // before the mistake.
            EXPECT_EQ(e.Path(), "");
            EXPECT_NE(e.Reason().find("parse error at line 1, column"), std::string::npos) << e.what();
            // The JSON library opens its own messages with this tag, which is kept out of the
            // reason.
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
    // The path leads to the object holding the key twice, and the key is given apart from it:
    // "tiers[1]" and "goal". Unknown parts are checked as well. The same key in different objects
    // is no repeat, which the sixth case shows with goal in best, in both tiers and at the top.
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
    // The ordinary reader lets the last value win.
    EXPECT_EQ(Json::FromJson<Card>(R"({"price":1,"price":2})").price, 2);
}

TEST(Json, ValuesThatCannotBeWrittenAreErrors) {
    Card c;
    // JSON has no notation for infinity or NaN, so writing must fail and name the field.
    c.chance = std::numeric_limits<float>::infinity();
    try {
        Json::ToJson(c);
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), "chance");
    }
    // Starts from a fresh card, as the infinite chance would otherwise be reported before the
    // weights.
    c = Card{};
    c.weights = {1.0f, std::nanf("")};
    try {
        Json::ToJson(c);
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), "weights[1]");
    }
    c = Card{};
    // 0xC3 opens a two-byte UTF-8 character whose second byte is absent.
    c.tags = {"ok", "bad \xc3"};
    EXPECT_THROW(Json::ToJson(c), JsonError);
}

// Enums are read as checked integers of their underlying type, and an integer
// field given as a number with a fraction part of zero keeps to its exact
// range: 2^63 is the double nearest the largest 64-bit integer, and too big.
TEST(Json, EnumsAndWideIntegersKeepToTheirRange) {
    EXPECT_EQ(Json::FromJson<Wide>(R"({"kind":1})").kind, Wide::Fancy);
    EXPECT_EQ(Json::FromJson<Wide>(R"({"kind":1.0})").kind, Wide::Fancy);
    // A value the enum does not name is the record's own check to refuse.
    EXPECT_EQ(static_cast<int>(Json::FromJson<Wide>(R"({"kind":-7})").kind), -7);
    // Accepted because -2^63 is exactly a double. The next two lines use the largest doubles below
    // 2^63 and 2^64, which are 2^63 - 1024 and 2^64 - 2048.
    EXPECT_EQ(Json::FromJson<Wide>(R"({"wide":-9223372036854775808.0})").wide, INT64_MIN);
    EXPECT_EQ(Json::FromJson<Wide>(R"({"wide":9223372036854774784.0})").wide, 9223372036854774784LL);
    EXPECT_EQ(Json::FromJson<Wide>(R"({"huge":18446744073709549568.0})").huge, 18446744073709549568ULL);
    EXPECT_EQ(Json::FromJson<Wide>(R"({"small":255.0})").small, 255);

    struct Case {
        const char* text;
        const char* path;
        const char* reason;
    };
    // Several of these would pass unnoticed if they were merely cast: 4294967296 is 2^32 and wraps
    // to 0, which is Plain, and 256 wraps to 0 in eight bits. The negative wide value is the next
    // double below -2^63.
    const Case cases[] = {
        {R"({"kind":1e10})", "kind", "expected an integer within range"},
        {R"({"kind":4294967296})", "kind", "expected an integer within range"},
        {R"({"kind":-2147483649})", "kind", "expected an integer within range"},
        {R"({"kind":1.9})", "kind", "expected an integer, got a number (1.9)"},
        {R"({"kind":"1"})", "kind", R"(expected an integer, got a string ("1"))"},
        {R"({"kind":null})", "kind", "expected an integer, got null"},
        {R"({"kind":[1]})", "kind", "expected an integer, got an array"},
        {R"({"wide":9223372036854775808.0})", "wide", "expected an integer within range"},
        {R"({"wide":9223372036854775808})", "wide", "expected an integer within range"},
        {R"({"wide":-9223372036854777856.0})", "wide", "expected an integer within range"},
        {R"({"wide":1e300})", "wide", "expected an integer within range"},
        {R"({"huge":18446744073709551616.0})", "huge", "expected an integer within range"},
        {R"({"huge":-1.0})", "huge", "expected a non-negative integer"},
        {R"({"small":256.0})", "small", "expected an integer within range"},
        {R"({"small":256})", "small", "expected an integer within range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Json::FromJson<Wide>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason().rfind(c.reason, 0), 0u) << e.what();
        }
    }
}

// Whatever bytes the input holds, a message shows them as printable text: a
// control character or a byte that is not UTF-8 never reaches the message to
// cut or garble it where it is shown. Text in other languages stays readable.
TEST(Json, MessagesQuotingTheInputStayPrintable) {
    // Built by length, because a NUL in a plain literal would end the text there.
    const std::string nul(1, '\0');
    // Raw bytes below 0x20 are not allowed inside JSON strings, so those texts fail while being
    // parsed. 0x7F is allowed, so the last two texts get as far as the wrong-kind and repeated-key
    // messages, which have to clean what they quote themselves.
    const std::string cases[] = {
        "{\"a" + nul + "b\":1,\"a" + nul + "b\":2}",
        "{\"x\":{\"\x1b[31m\":1,\"\x1b[31m\":2}}",
        "{\"\xff\xfe\":{\"k\":1,\"k\":1}}",
        "{\"price\":" + nul + "}",
        "{\"price\":\"\xc3\"}",
        "{\"key\":\"\x01\x02\"",
        "{\"key\":1,\"key\":\"\xd1\x91\"}",
        "{\"tags\":["
        "\"\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91"
        "\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\xd1\x91\", 3]}",
        "\xef\xbb\xbf{\"price\":\x7f}",
        "{\"best\":\"h\x7f\"}",
        "{\"a\x7f\":1,\"a\x7f\":2}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        try {
            Json::FromJsonStrict<Card>(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            const std::string message = e.what();
            // The bytes are taken as unsigned; as signed chars the bytes of Cyrillic letters would
            // be negative and fail the comparison.
            for (unsigned char c : message) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << message;
            // dump throws on a string that is not valid UTF-8, which makes it the check for
            // half-cut characters.
            EXPECT_NO_THROW(Json::Value(message).dump()) << "not UTF-8: " << message;
        }
    }
    try {
        // The other side of the rule: replacing every byte outside ASCII would satisfy the loop
        // above but fail here.
        Json::ParseStrict("{\"\xd1\x91\":1,\"\xd1\x91\":2}");
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Reason(), "the key \"\xd1\x91\" appears twice");
    }
}
