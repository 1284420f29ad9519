// Levels the board cannot play are refused before anything is built, with a
// message that names the field and the limit: an unknown tile size, a first
// pair that is not two distinct slots of the board, ones counts that together
// cannot give every tile a distinct pattern, a field of the wrong length.
// Levels just inside the limits are accepted and play without running out of
// patterns, also when one count of the bag has every pattern on the board.
#include <gtest/gtest.h>

#include "game/entity/LevelCheck.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

struct Bad {
    const char* name;
    std::function<void(Level&)> edit;
    std::vector<std::string> message;  // parts the message must hold
};

TEST(BoardLevelRefusal, ALevelBreakingALimitIsRefusedByNameBeforeAnythingIsBuilt) {
    const Bad cases[] = {
        {"tile size 6", [](Level& l) { l.tileSize = 6; }, {"tileSize", "3, 4 or 5", "6"}},
        {"tile size 2", [](Level& l) { l.tileSize = 2; }, {"tileSize", "3, 4 or 5", "2"}},
        {"pair past the last tile",
         [](Level& l) {
             l.pair = {1, 10};
         },
         {"pair", "10", "9 tiles"}},
        {"pair below the first tile",
         [](Level& l) {
             l.pair = {0, 2};
         },
         {"pair", "0", "between 1"}},
        {"pair on one tile twice",
         [](Level& l) {
             l.pair = {3, 3};
         },
         {"pair", "distinct", "3"}},
        {"pair of one entry", [](Level& l) { l.pair = {2}; }, {"pair", "no entry or two", "1"}},
        {"pair of three entries",
         [](Level& l) {
             l.pair = {1, 2, 3};
         },
         {"pair", "no entry or two", "3"}},
        {"ones counts with one pattern each",
         [](Level& l) {
             l.available = {9, 0, 9};
         },
         {"available", "counts 0, 9", "only 2", "9 tiles", "need 8"}},
        {"ones count past the tile", [](Level& l) { l.available = {10}; }, {"available", "10", "0 and 9"}},
        {"negative ones count", [](Level& l) { l.available = {-1}; }, {"available", "-1", "0 and 9"}},
        {"too few patterns for a big board",
         [](Level& l) {
             l.columns = 4;
             l.rows = 5;
             l.field = std::vector<int>(20, 1);
             l.available = {1, 8};
         },
         {"available", "counts 1, 8", "only 18", "20 tiles", "need 19"}},
        {"field too short", [](Level& l) { l.field = std::vector<int>(8, 1); }, {"field", "9", "8"}},
        {"negative columns", [](Level& l) { l.columns = -1; }, {"columns", "-1"}},
        {"too many rows",
         [](Level& l) {
             l.rows = 13;
             l.field = std::vector<int>(39, 1);
         },
         {"rows", "13"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene;
        Level level = FullLevel(3, 3);
        c.edit(level);
        std::string message;
        try {
            GameManager::OnSetLevel(level);
        } catch (const App::Entity::LevelError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "the level was accepted";
        EXPECT_EQ(message.rfind(c.message[0], 0), 0u) << "the message starts with the field: " << message;
        for (const auto& part : c.message) EXPECT_NE(message.find(part), std::string::npos) << message;
        EXPECT_EQ(scene.tilePool->Size(), 0) << "tiles were made for a refused level";
        EXPECT_EQ(scene.background->Object()->ChildCount(), 0) << "a frame was built for a refused level";
        EXPECT_EQ(scene.board->Count(), 0);
    }
}

TEST(BoardLevelRefusal, LevelsJustInsideTheLimitsPlayOnWithoutRunningOutOfPatterns) {
    struct Good {
        const char* name;
        int columns, rows, gaps, tileSize;
        std::vector<int> available;
    };
    // A count whose every pattern is on the board gives way to another count
    // of the bag, so a board plays while its counts together give a pattern
    // for every tile but the pair's second: 19 tiles of 3 x 3 need 18, and
    // the counts 1 and 8 give 9 each. Ordinary boards with the default bag
    // (every count) play however often one count comes up.
    const Good cases[] = {
        {"3 x 3 tiles, default bag, 10 tiles", 5, 2, 0, 3, {}},
        {"two tiles, counts 0 and 9", 2, 1, 0, 3, {0, 9}},
        {"4 x 4 tiles, default bag, 17 tiles", 6, 3, 1, 4, {}},
        {"5 x 5 tiles, counts 1 and 24, 26 tiles", 9, 3, 1, 5, {1, 24}},
        {"4 x 5 board of 4 x 4 tiles, default bag", 4, 5, 0, 4, {}},
        {"4 x 3 board of 3 x 3 tiles, default bag", 4, 3, 0, 3, {}},
        {"6 x 5 board of 5 x 5 tiles, counts 1 and 24", 6, 5, 0, 5, {1, 1, 24}},
        {"19 tiles of 3 x 3, counts 1 and 8: every pattern on the board", 5, 4, 1, 3, {1, 8}},
        {"3 x 3 board of 3 x 3 tiles, count 4 with the one pattern of count 0", 3, 3, 0, 3, {0, 4}},
    };
    const unsigned long long seed = TestSeed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene scene(seed);
        Level level = FullLevel(c.columns, c.rows, c.tileSize);
        level.available = c.available;
        for (int g = 0; g < c.gaps; ++g) level.field[level.field.size() - 1 - static_cast<size_t>(g)] = 0;
        EXPECT_NO_THROW(GameField::CheckLimits(level));
        scene.Play(level);
        ASSERT_EQ(scene.CheckInvariant(level), "");
        for (int i = 0; i < 300; ++i) {
            auto pair = scene.PairSlots();
            ASSERT_TRUE(scene.Tap(scene.TileAt(pair[0])));
            ASSERT_TRUE(scene.Tap(scene.TileAt(pair[1])));
            ASSERT_TRUE(scene.Settle());
            ASSERT_EQ(scene.CheckInvariant(level), "") << "after success " << i;
        }
    }
}

}  // namespace
}  // namespace board_test
