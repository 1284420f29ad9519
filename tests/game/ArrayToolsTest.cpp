// The array toolkit: results of the fixed operations, the clamped shifts, the
// errors for positions outside the array, and the random operations (range
// kept, bounds kept, all outcomes reachable, replayable from a seed).
#include "game/tools/ArrayTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/testing/TestSeed.h"

using App::Tools::ArrayTools;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

namespace {

// Each randomized test runs under a global seed it prints, so a failure can be
// replayed (engine/testing/TestSeed.h).
class ArrayToolsRandom : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so the first draw in a test body is also the first
    // draw after seeding. The replay tests depend on that.
    void SetUp() override {
        seed = engine::TestSeed("array tools");
        engine::Random::SetGlobalSeed(seed);
    }
    // Passing nullopt keeps this test's seed from carrying over into tests that run later in the
    // same process.
    void TearDown() override { engine::Random::SetGlobalSeed(std::nullopt); }
    // Kept for the failure messages and so that a test can set the same seed again halfway
    // through.
    unsigned long long seed = 0;
};

// Flattens an array into one string without separators. With one-letter elements, a character's
// place in the result is its position in the array, which keeps the expected values short.
std::string Join(const Strings& s) {
    std::string out;
    for (const auto& e : s) out += e;
    return out;
}

// The reverse of Join for one-letter elements; empty text gives an empty array.
Strings Letters(const std::string& text) {
    Strings out;
    for (char c : text) out.push_back(std::string(1, c));
    return out;
}

}  // namespace

TEST(ArrayTools, FixedResults) {
    // Counts the calls to the generator in the Create case without an index. That case expects 0,
    // 10, 20, so it holds only while the table is run once.
    int calls = 0;
    struct Case {
        const char* what;
        // The call is stored and not run while the table is built, so a wrong result is reported
        // beside its label in the loop at the end.
        std::function<Ints()> run;
        Ints expected;
    };
    const Case cases[] = {
        {"Push([2,3],1)",
         [] {
             // Push adds at the front and Pop takes from the front; the forms ending in Last work
             // on the other end.
             return ArrayTools::Push(Ints{2, 3}, 1);
         },
         {1, 2, 3}},
        {"PushLast([2,3],1)",
         [] {
             return ArrayTools::PushLast(Ints{2, 3}, 1);
         },
         {2, 3, 1}},
        {"Push([],1)", [] { return ArrayTools::Push(Ints{}, 1); }, {1}},
        {"Pop([1,2,3])",
         [] {
             return ArrayTools::Pop(Ints{1, 2, 3});
         },
         {2, 3}},
        {"Pop([1,2,3],2)",
         [] {
             // The second argument is how many elements to take off, not a position: removing 2
             // from [1,2,3] leaves [3].
             return ArrayTools::Pop(Ints{1, 2, 3}, 2);
         },
         {3}},
        {"Pop([1,2,3],3)",
         [] {
             // Taking exactly as many as there are is allowed and leaves an empty array; one more
             // is an error, tested further down.
             return ArrayTools::Pop(Ints{1, 2, 3}, 3);
         },
         {}},
        {"PopLast([1,2,3])",
         [] {
             return ArrayTools::PopLast(Ints{1, 2, 3});
         },
         {1, 2}},
        {"PopLast([1,2,3],2)",
         [] {
             return ArrayTools::PopLast(Ints{1, 2, 3}, 2);
         },
         {1}},
        {"Remove([4,5,4],4)",
         [] {
             // Only the first match goes, so the second 4 survives. RemoveAll is the form that
             // drops both.
             return ArrayTools::Remove(Ints{4, 5, 4}, 4);
         },
         {5, 4}},
        {"Remove([4,5,4],6)",
         [] {
             // A value that is not present leaves the array as it was and raises no error.
             return ArrayTools::Remove(Ints{4, 5, 4}, 6);
         },
         {4, 5, 4}},
        {"RemoveAll([1,2],3)",
         [] {
             return ArrayTools::RemoveAll(Ints{1, 2}, 3);
         },
         {1, 2}},
        {"RemoveAll([4,5,4,4],4)",
         [] {
             return ArrayTools::RemoveAll(Ints{4, 5, 4, 4}, 4);
         },
         {5}},
        {"RemoveAll([4,4],4)",
         [] {
             return ArrayTools::RemoveAll(Ints{4, 4}, 4);
         },
         {}},
        {"SubArray([0,1,2,3],0,1)",
         [] {
             // Both bounds are positions and both are included, so 0 to 1 yields two elements and
             // 3 to 3 yields one.
             return ArrayTools::SubArray(Ints{0, 1, 2, 3}, 0, 1);
         },
         {0, 1}},
        {"SubArray([0,1,2,3],3,3)",
         [] {
             return ArrayTools::SubArray(Ints{0, 1, 2, 3}, 3, 3);
         },
         {3}},
        {"SubArray([0,1,2,3],2,1)",
         [] {
             // An end one below the start means an empty range. This is also how an empty array is
             // addressed as a whole: from 0 to -1.
             return ArrayTools::SubArray(Ints{0, 1, 2, 3}, 2, 1);
         },
         {}},
        {"SubArray([],0,-1)", [] { return ArrayTools::SubArray(Ints{}, 0, -1); }, {}},
        {"RemoveRange([0,1,2,3],1,2)",
         [] {
             return ArrayTools::RemoveRange(Ints{0, 1, 2, 3}, 1, 2);
         },
         {0, 3}},
        {"RemoveRange([0,1,2,3],2,1)",
         [] {
             // The same empty range removes nothing, so the array comes back whole.
             return ArrayTools::RemoveRange(Ints{0, 1, 2, 3}, 2, 1);
         },
         {0, 1, 2, 3}},
        {"RemoveAt([0,1,2,3],3)",
         [] {
             return ArrayTools::RemoveAt(Ints{0, 1, 2, 3}, 3);
         },
         {0, 1, 2}},
        {"RemoveAt([0,1,2,3],4,0)",
         [] {
             // Position 4 equals the size, which is accepted because the count is 0 and nothing
             // past the end is touched.
             return ArrayTools::RemoveAt(Ints{0, 1, 2, 3}, 4, 0);
         },
         {0, 1, 2, 3}},
        {"InsertAt([0,1],9,2)",
         [] {
             // Inserting at a position equal to the size appends.
             return ArrayTools::InsertAt(Ints{0, 1}, 9, 2);
         },
         {0, 1, 9}},
        {"InsertAt([0,1],[7,8],1)",
         [] {
             // Given an array instead of one element, the overload inserts its elements in their
             // own order, starting at the given position.
             return ArrayTools::InsertAt(Ints{0, 1}, Ints{7, 8}, 1);
         },
         {0, 7, 8, 1}},
        {"InsertAt([],[],0)", [] { return ArrayTools::InsertAt(Ints{}, Ints{}, 0); }, {}},
        {"Create(4,i+1)", [] { return ArrayTools::Create(4, [](int i) { return i + 1; }); }, {1, 2, 3, 4}},
        {"Create(0,i)", [] { return ArrayTools::Create(0, [](int i) { return i; }); }, {}},
        {"Create(3,calls++)",
         [&calls] { return ArrayTools::Create(3, [&calls] { return calls++ * 10; }); },
         {0, 10, 20}},
        {"CreateRepeat(7,3)", [] { return ArrayTools::CreateRepeat(7, 3); }, {7, 7, 7}},
        {"CreateRepeat(7,0)", [] { return ArrayTools::CreateRepeat(7, 0); }, {}},
        {"Concat([],[1],[2,3])",
         [] {
             return ArrayTools::Concat({Ints{}, Ints{1}, Ints{2, 3}});
         },
         {1, 2, 3}},
        {"Concat(no arrays)", [] { return ArrayTools::Concat(std::vector<Ints>{}); }, {}},
        {"Update(x*10)",
         [] {
             return ArrayTools::Update(Ints{1, 2, 3}, [](int x) { return x * 10; });
         },
         {10, 20, 30}},
        {"Update(-x,1,1)",
         [] {
             // The range is inclusive here too, so 1 to 1 changes a single element and the others
             // are copied unchanged.
             return ArrayTools::Update(
                 Ints{1, 2, 3}, [](int x) { return -x; }, 1, 1);
         },
         {1, -2, 3}},
        {"Update(x+i,1,2)",
         [] {
             // The callback receives the position in the whole array, not the offset within the
             // range: 2+1 is 3 and 3+2 is 5. Offsets would give 2 and 4.
             return ArrayTools::Update(
                 Ints{1, 2, 3}, [](int x, int i) { return x + i; }, 1, 2);
         },
         {1, 3, 5}},
        {"Update(auto x, i)",
         [] {
             // A generic lambda has no fixed parameter type to inspect, so Update must accept it
             // by the way it can be called. The results are 5*0 and 5*1.
             return ArrayTools::Update(Ints{5, 5}, [](auto x, int i) { return x * i; });
         },
         {0, 5}},
        {"Update([])", [] { return ArrayTools::Update(Ints{}, [](int x) { return x; }); }, {}},
        {"Shuffle([])", [] { return ArrayTools::Shuffle(Ints{}); }, {}},
        {"Shuffle([7])", [] { return ArrayTools::Shuffle(Ints{7}); }, {7}},
        {"CreateRandomUnique(0,0,5)", [] { return ArrayTools::CreateRandomUnique(0, 0, 5); }, {}},
        {"CreateRandom(0,5,5)", [] { return ArrayTools::CreateRandom(0, 5, 5); }, {}},
        {"Sow count 0",
         [] {
             return ArrayTools::Sow(Ints{1, 2}, 9, 0);
         },
         {1, 2}},
        {"Sow count -2",
         [] {
             // A negative count acts like 0 and returns the array unchanged, whereas CreateRepeat
             // and Create refuse a negative count.
             return ArrayTools::Sow(Ints{1, 2}, 9, -2, 0, 1, false);
         },
         {1, 2}},
        {"Sow into []", [] { return ArrayTools::Sow(Ints{}, 9, 2); }, {9, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(ArrayTools, SearchesAndStrings) {
    // The empty string is an ordinary value to match, and both occurrences are dropped while the
    // rest keep their order.
    EXPECT_EQ(ArrayTools::RemoveAll(Strings{"joker", "", "bomb", ""}, ""), (Strings{"joker", "bomb"}));
    EXPECT_EQ(ArrayTools::CountMatch(Strings{"0", "1", "0"}, "0"), 2);
    EXPECT_EQ(ArrayTools::CountMatch(Strings{}, "0"), 0);
    // -1 stands for not found in both search directions.
    EXPECT_EQ(ArrayTools::IndexOf(Strings{"0", "1", "0"}, "2"), -1);
    EXPECT_EQ(ArrayTools::IndexOf(Strings{"0", "1", "0"}, "0"), 0);
    EXPECT_EQ(ArrayTools::LastIndexOf(Strings{"0", "1", "0"}, "0"), 2);
    EXPECT_EQ(ArrayTools::LastIndexOf(Strings{"0", "1", "0"}, "x"), -1);
    EXPECT_EQ(ArrayTools::Concat({Strings{}, Strings{"1"}}), (Strings{"1"}));
    EXPECT_EQ(ArrayTools::Push(Strings{"b"}, "a"), (Strings{"a", "b"}));

    // Pointers compare by identity, not by the value they point to.
    int a = 1, b = 1;
    // Both integers hold 1, so comparing the values pointed to would find &b at position 0 instead
    // of 1, and RemoveAll would empty the array.
    std::vector<int*> objects{&a, &b, &a};
    EXPECT_EQ(ArrayTools::IndexOf(objects, &b), 1);
    EXPECT_EQ(ArrayTools::RemoveAll(objects, &a), (std::vector<int*>{&b}));
    EXPECT_EQ(ArrayTools::CountMatch(objects, &a), 2);
}

TEST(ArrayTools, ShiftMovesABlockAndClampsAtTheEnds) {
    struct Case {
        const char* what;
        std::function<Strings()> run;
        const char* expected;
    };
    // Shared by the cases through reference capture. They are const, and the cases run inside this
    // function, so the references stay valid and no case can disturb another.
    const Strings abc = Letters("abc"), abcde = Letters("abcde");
    // Shift takes the start, the length of the block and a signed distance. Moving "bc" two to the
    // right in abcde gives adebc. The distance is cut so the block stays inside: a block of two
    // can start no later than 3, so a move of 10 from 1 also becomes 2. Start and count are
    // clamped first: start 99 becomes 4, and count 10 from position 3 becomes 2. Shl and Shr move
    // one element by one place.
    const Case cases[] = {
        {"Shl(abc,2)", [&] { return ArrayTools::Shl(abc, 2); }, "acb"},
        {"Shr(abc,2)", [&] { return ArrayTools::Shr(abc, 2); }, "abc"},
        {"Shl(abc,0)", [&] { return ArrayTools::Shl(abc, 0); }, "abc"},
        {"Shr(abc,0)", [&] { return ArrayTools::Shr(abc, 0); }, "bac"},
        {"Shr(abc,1)", [&] { return ArrayTools::Shr(abc, 1); }, "acb"},
        {"block right", [&] { return ArrayTools::Shift(abcde, 1, 2, 2); }, "adebc"},
        {"block left", [&] { return ArrayTools::Shift(abcde, 3, 2, -2); }, "adebc"},
        {"too far right", [&] { return ArrayTools::Shift(abcde, 1, 2, 10); }, "adebc"},
        {"too far left", [&] { return ArrayTools::Shift(abcde, 3, 2, -10); }, "deabc"},
        {"negative start", [&] { return ArrayTools::Shift(abcde, -5, 1, 1); }, "bacde"},
        {"start past the end", [&] { return ArrayTools::Shift(abcde, 99, 1, -1); }, "abced"},
        {"negative count", [&] { return ArrayTools::Shift(abcde, 1, -3, 2); }, "abcde"},
        {"count past the end", [&] { return ArrayTools::Shift(abcde, 3, 10, -1); }, "abdec"},
        {"no move", [&] { return ArrayTools::Shift(abcde, 1, 3, 0); }, "abcde"},
        {"whole array", [&] { return ArrayTools::Shift(abcde, 0, 5, 2); }, "abcde"},
        {"empty", [&] { return ArrayTools::Shift(Strings{}, 0, 1, 1); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.run()), c.expected) << c.what;

    // The overloads for optional arrays pass an absent array through as absent, neither failing
    // nor turning it into an empty one. A present array is shifted as usual.
    EXPECT_EQ(ArrayTools::Shift(std::optional<Strings>{}, 0, 1, 1), std::nullopt);
    EXPECT_EQ(ArrayTools::Shl(std::optional<Strings>{}, 1), std::nullopt);
    EXPECT_EQ(ArrayTools::Shr(std::optional<Strings>{abc}, 0), std::optional<Strings>{Letters("bac")});
}

TEST(ArrayTools, PositionsOutsideTheArrayAreErrors) {
    // Index stands for std::out_of_range and Argument for std::invalid_argument. Neither type
    // derives from the other, so a mix-up between the two fails the test.
    enum Kind { Index, Argument };
    struct Case {
        const char* what;
        std::function<void()> run;
        Kind kind;
    };
    const Ints two{1, 2};
    // Returns its input, so the bounds are the only possible cause of an error in the Update case
    // that uses it.
    const auto same = [](int x) { return x; };
    // Positions outside the array are Index errors; negative counts and ranges reversed by more
    // than the empty form are Argument errors. RemoveAt(1,2) fails because 1+2 exceeds the size,
    // and RemoveAt(3,0) fails although it would remove nothing, since 3 lies beyond the size.
    // Asking for 4 unique values out of 3 counts as Index. An empty value range fails for
    // CreateRandom only when values are wanted; with count 0 it is accepted in the fixed results
    // above.
    const Case cases[] = {
        {"InsertAt past the end", [&] { ArrayTools::InsertAt(two, 5, 3); }, Index},
        {"InsertAt before the start", [&] { ArrayTools::InsertAt(two, 5, -1); }, Index},
        {"InsertAt array past the end", [&] { ArrayTools::InsertAt(two, Ints{5}, 3); }, Index},
        {"RemoveAt(2)", [&] { ArrayTools::RemoveAt(two, 2); }, Index},
        {"RemoveAt(-1)", [&] { ArrayTools::RemoveAt(two, -1); }, Index},
        {"RemoveAt(1,2)", [&] { ArrayTools::RemoveAt(two, 1, 2); }, Index},
        {"RemoveAt(3,0)", [&] { ArrayTools::RemoveAt(two, 3, 0); }, Index},
        {"RemoveAt(0,-1)", [&] { ArrayTools::RemoveAt(two, 0, -1); }, Argument},
        {"RemoveRange(1,2)", [&] { ArrayTools::RemoveRange(two, 1, 2); }, Index},
        {"RemoveRange(1,-1)", [&] { ArrayTools::RemoveRange(two, 1, -1); }, Argument},
        {"Pop([])", [] { ArrayTools::Pop(Ints{}); }, Index},
        {"Pop(3)", [&] { ArrayTools::Pop(two, 3); }, Index},
        {"PopLast([])", [] { ArrayTools::PopLast(Ints{}); }, Index},
        {"PopLast(3)", [&] { ArrayTools::PopLast(two, 3); }, Index},
        {"SubArray(0,2)", [&] { ArrayTools::SubArray(two, 0, 2); }, Index},
        {"SubArray(-1,0)", [&] { ArrayTools::SubArray(two, -1, 0); }, Index},
        {"SubArray(1,-1)", [&] { ArrayTools::SubArray(two, 1, -1); }, Argument},
        {"Shuffle(0,2)", [&] { ArrayTools::Shuffle(two, 0, 2); }, Index},
        {"Shuffle(-1,1)", [&] { ArrayTools::Shuffle(two, -1, 1); }, Index},
        {"Update(0,2)", [&] { ArrayTools::Update(two, same, 0, 2); }, Index},
        {"Update indexed(-1,0)",
         [&] {
             // A callback with two parameters selects the indexed form of Update, whose bounds
             // need their own check.
             ArrayTools::Update(
                 two, [](int x, int) { return x; }, -1, 0);
         },
         Index},
        {"Random([])", [] { ArrayTools::Random(Ints{}); }, Index},
        {"Sow above the end", [&] { ArrayTools::Sow(two, 9, 1, 0, 2, true); }, Index},
        {"Sow before the start", [&] { ArrayTools::Sow(two, 9, 1, -1, 1, true); }, Index},
        {"Sow with no place between", [&] { ArrayTools::Sow(two, 9, 1, 0, 0, false); }, Argument},
        {"CreateRepeat(-1)", [] { ArrayTools::CreateRepeat(1, -1); }, Argument},
        {"Create(-1)", [] { ArrayTools::Create(-1, [] { return 0; }); }, Argument},
        {"Create indexed(-1)", [] { ArrayTools::Create(-1, [](int i) { return i; }); }, Argument},
        {"CreateRandom(-1)", [] { ArrayTools::CreateRandom(-1, 0, 1); }, Argument},
        {"CreateRandom empty range", [] { ArrayTools::CreateRandom(2, 5, 5); }, Argument},
        {"CreateRandomUnique too many", [] { ArrayTools::CreateRandomUnique(4, 0, 3); }, Index},
        {"CreateRandomUnique reversed", [] { ArrayTools::CreateRandomUnique(1, 3, 0); }, Argument},
    };
    for (const Case& c : cases) {
        // The expected type is a template-like argument of the macro and cannot be picked at run
        // time, hence the two branches.
        if (c.kind == Index)
            EXPECT_THROW(c.run(), std::out_of_range) << c.what;
        else
            EXPECT_THROW(c.run(), std::invalid_argument) << c.what;
    }
}

TEST_F(ArrayToolsRandom, ShuffleKeepsTheRestAndReachesEveryOrder) {
    const Ints source{0, 1, 2, 3, 4, 5};
    std::map<Ints, int> orders;
    // Each of the six orders is expected 1000 times with a standard deviation of about 29, so the
    // limits of 700 and 1300 are about 10 deviations away. Lowering the number of trials means
    // recomputing those limits.
    const int trials = 6000;
    for (int t = 0; t < trials; ++t) {
        // The range includes both ends, so positions 1 to 3 may change while 0, 4 and 5 must keep
        // their elements.
        Ints r = ArrayTools::Shuffle(source, 1, 3);
        ASSERT_EQ(r.size(), source.size());
        ASSERT_EQ(r[0], 0) << "seed " << seed;
        ASSERT_EQ(r[4], 4) << "seed " << seed;
        ASSERT_EQ(r[5], 5) << "seed " << seed;
        // Iterator ranges exclude their end, so begin()+4 is needed to take in position 3. The
        // three elements serve as the key for counting.
        ++orders[Ints(r.begin() + 1, r.begin() + 4)];
    }
    // Six orders of three elements, each about a sixth of the time (the bounds
    // are more than ten standard deviations wide).
    ASSERT_EQ(orders.size(), 6u) << "seed " << seed;
    for (const auto& [order, count] : orders) {
        // Having six different orders is not enough by itself: this rules out an order in which
        // one element was duplicated and another lost.
        EXPECT_EQ(std::multiset<int>(order.begin(), order.end()), (std::multiset<int>{1, 2, 3}));
        EXPECT_GT(count, 700) << "seed " << seed;
        EXPECT_LT(count, 1300) << "seed " << seed;
    }
    Ints whole = ArrayTools::Shuffle(ArrayTools::Create(50, [](int i) { return i; }));
    // Sorting undoes any order, so the comparison shows that the full shuffle neither lost nor
    // repeated a value; it says nothing about how well it mixes.
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(whole, ArrayTools::Create(50, [](int i) { return i; }));
}

TEST_F(ArrayToolsRandom, SowStaysWithinItsBounds) {
    // Without the bounds: always strictly between the two elements.
    for (int t = 0; t < 200; ++t) {
        // The arguments after the value are the count, the lower and upper positions, and whether
        // places outside those two elements count. With neighbours and false there is a single
        // gap, so the result is certain despite the random draw.
        ASSERT_EQ(Join(ArrayTools::Sow(Letters("xy"), "z", 1, 0, 1, false)), "xzy") << "seed " << seed;
        // All three copies have to share the one gap between b and c, including the later ones,
        // which are placed after the array has grown.
        ASSERT_EQ(Join(ArrayTools::Sow(Letters("abcd"), "q", 3, 1, 2, false)), "abqqqcd") << "seed " << seed;
    }
    // With them: before the lower, between, or after the upper element.
    std::set<std::string> seen;
    // With three places, 300 tries make it practically impossible to miss one by chance.
    for (int t = 0; t < 300; ++t) seen.insert(Join(ArrayTools::Sow(Letters("xy"), "z", 1, 0, 1, true)));
    EXPECT_EQ(seen, (std::set<std::string>{"zxy", "xzy", "xyz"})) << "seed " << seed;

    // Several copies inside a middle range: the outer elements stay put and
    // the inner ones keep their order.
    std::set<std::string> middle;
    // Two copies among four inner places give six results, and 2000 tries leave practically no
    // chance of missing one.
    for (int t = 0; t < 2000; ++t) {
        // The range covers b and c with their outer sides, so a q may land between a and b or
        // between c and d but not beyond a or d.
        std::string r = Join(ArrayTools::Sow(Letters("abcd"), "q", 2, 1, 2, true));
        ASSERT_EQ(r.size(), 6u);
        ASSERT_EQ(r.front(), 'a') << r << " seed " << seed;
        ASSERT_EQ(r.back(), 'd') << r << " seed " << seed;
        std::string rest;
        // Positions 1 to 4 are the inner part of the six letters. Dropping the q's from it must
        // leave b and c in their old order.
        for (char c : r.substr(1, 4))
            if (c != 'q') rest += c;
        ASSERT_EQ(rest, "bc") << r << " seed " << seed;
        middle.insert(r);
    }
    // Two q's among b and c: C(4,2) arrangements, all reachable.
    EXPECT_EQ(middle.size(), 6u) << "seed " << seed;

    // The upper end moves up with each copy, so two copies around one
    // element land as zzx, zxz and xzz a third of the time each (a fixed
    // upper end would give zzx half the time).
    std::map<std::string, int> spread;
    // Left to its defaults, Sow uses the whole array including both outer sides. The first copy
    // gives zx or xz; the second has three places in either, so each final result collects two of
    // the six equally likely paths.
    for (int t = 0; t < 3000; ++t) ++spread[Join(ArrayTools::Sow(Letters("x"), "z", 2))];
    ASSERT_EQ(spread.size(), 3u) << "seed " << seed;
    for (const auto& [result, count] : spread) {
        // Each result is expected 1000 times with a standard deviation of about 26, so the limits
        // are nearly six deviations away.
        EXPECT_GT(count, 850) << result << " seed " << seed;
        EXPECT_LT(count, 1150) << result << " seed " << seed;
    }
}

TEST_F(ArrayToolsRandom, DrawsStayInRangeAndReachEveryValue) {
    std::set<int> picked, drawn;
    // The value 1 occurs twice, so five elements can produce only four different results.
    const Ints values{3, 1, 4, 1, 5};
    for (int t = 0; t < 500; ++t) picked.insert(ArrayTools::Random(values));
    EXPECT_EQ(picked, (std::set<int>{1, 3, 4, 5})) << "seed " << seed;

    // The lower bound can be drawn and the upper cannot: -3 to 4 covers the seven values from -3
    // to 3.
    for (int v : ArrayTools::CreateRandom(2000, -3, 4)) drawn.insert(v);
    EXPECT_EQ(drawn, (std::set<int>{-3, -2, -1, 0, 1, 2, 3})) << "seed " << seed;

    for (int t = 0; t < 100; ++t) {
        Ints unique = ArrayTools::CreateRandomUnique(5, 10, 20);
        ASSERT_EQ(unique.size(), 5u);
        // A set drops repeats, so its size of 5 proves the values distinct. It is also sorted, so
        // its first and last elements are the smallest and largest draws.
        std::set<int> distinct(unique.begin(), unique.end());
        ASSERT_EQ(distinct.size(), 5u) << "seed " << seed;
        ASSERT_GE(*distinct.begin(), 10);
        ASSERT_LT(*distinct.rbegin(), 20);
    }
    // The tightest request that can succeed: eight values from a range of eight, so each must
    // appear exactly once.
    Ints all = ArrayTools::CreateRandomUnique(8, 0, 8);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, ArrayTools::Create(8, [](int i) { return i; }));
}

TEST_F(ArrayToolsRandom, OneSeedReplaysEveryDrawAndCallsDiffer) {
    const Ints deck = ArrayTools::Create(20, [](int i) { return i; });
    // Runs the random operations in one fixed order. Each draw depends on those before it, so both
    // the order and the arguments must be the same on every run for the results to be comparable.
    auto battery = [&] {
        std::vector<Ints> out;
        out.push_back(ArrayTools::Shuffle(deck));
        out.push_back(ArrayTools::Shuffle(deck, 5, 15));
        // -1 does not occur in the deck, so the sown copies can be told apart from the cards.
        out.push_back(ArrayTools::Sow(deck, -1, 4));
        out.push_back(ArrayTools::CreateRandom(10, 0, 1000));
        out.push_back(ArrayTools::CreateRandomUnique(10, 0, 1000));
        // Elements of a braced list are evaluated from left to right, so the three draws land in a
        // defined order.
        out.push_back({ArrayTools::Random(deck), ArrayTools::Random(deck), ArrayTools::Random(deck)});
        return out;
    };
    // Must be the first random work in the test, because it relies on the state left by SetUp. A
    // draw before it would make the replay differ.
    auto first = battery();
    engine::Random::SetGlobalSeed(seed);
    EXPECT_EQ(battery(), first) << "seed " << seed;
    // Shows that the seed really matters: operations that ignored it and returned constant results
    // would pass the check above.
    engine::Random::SetGlobalSeed(seed + 1);
    EXPECT_NE(battery(), first) << "seed " << seed;
    // Calls in the same instant draw afresh.
    EXPECT_NE(ArrayTools::Shuffle(deck), ArrayTools::Shuffle(deck)) << "seed " << seed;
}

TEST_F(ArrayToolsRandom, TheEnginesRandomSourceIsLeftAlone) {
    // Samples the engine's own source. Eight draws from a range of a million make an accidental
    // match between different sequences practically impossible.
    auto engineDraws = [] {
        Ints out;
        for (int i = 0; i < 8; ++i) out.push_back(engine::Random::Range(0, 1000000));
        return out;
    };
    // Records what the engine draws directly after seeding, with no array operation in between.
    const Ints expected = engineDraws();
    // Rewinds to the same starting point. The array operations that follow must not advance the
    // engine's sequence, although they follow the same global seed, as the replay test shows.
    // Their results are ignored; only a side effect on the engine's draws matters here.
    engine::Random::SetGlobalSeed(seed);
    ArrayTools::Shuffle(ArrayTools::Create(30, [](int i) { return i; }));
    ArrayTools::Sow(Ints{1, 2, 3}, 0, 5);
    ArrayTools::CreateRandom(10, 0, 10);
    ArrayTools::Random(Ints{1, 2, 3});
    // If an operation had taken even one number from engine::Random::Range, these draws would be
    // shifted against the recorded ones.
    EXPECT_EQ(engineDraws(), expected) << "seed " << seed;
}
