// The first fill of the board: one pair and otherwise distinct patterns, the
// ones counts drawn from the bag, the first pair on the slots the level names,
// the numbering of slots around gaps, where tiles stand, which carry the pair
// tag, and how the tiles appear one after another.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

TEST(GameFieldFill, FullBoardGetsOnePairAndDistinctPatternsWithCountsFromTheBag) {
    // On 3 x 3 tiles the default bag 1..8 is drawn dry by the eight distinct
    // patterns; on larger tiles the eight counts are still eight different ones.
    for (int tileSize : {3, 4, 5}) {
        SCOPED_TRACE("tileSize " + std::to_string(tileSize));
        BoardScene scene(40 + tileSize);
        Level level = FullLevel(3, 3, tileSize);
        scene.Play(level);
        ASSERT_EQ(scene.CheckInvariant(level), "");
        const auto& pieces = scene.board->Pieces();
        ASSERT_EQ(pieces.size(), 9u);
        std::set<std::string> distinct(pieces.begin(), pieces.end());
        ASSERT_EQ(distinct.size(), 8u);
        std::multiset<int> counts;
        for (const auto& v : distinct) counts.insert(Ones(v));
        EXPECT_EQ(std::set<int>(counts.begin(), counts.end()).size(), 8u) << "a ones count was drawn twice";
        for (int c : counts) {
            EXPECT_GE(c, 1);
            EXPECT_LE(c, tileSize * tileSize - 1);
        }
        if (tileSize == 3) {
            EXPECT_EQ(counts, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
            EXPECT_TRUE(scene.board->Available().empty());
        }
    }
}

TEST(GameFieldFill, LevelBagIsDrawnAsItIsRepeatsIncluded) {
    BoardScene scene(7);
    Level level = FullLevel(2, 2);
    level.available = {2, 2, 7};
    scene.Play(level);
    ASSERT_EQ(scene.CheckInvariant(level), "");
    std::set<std::string> distinct(scene.board->Pieces().begin(), scene.board->Pieces().end());
    std::multiset<int> counts;
    for (const auto& v : distinct) counts.insert(Ones(v));
    EXPECT_EQ(counts, (std::multiset<int>{2, 2, 7}));
    EXPECT_TRUE(scene.board->Available().empty());
}

TEST(GameFieldFill, FirstPairStandsOnTheSlotsTheLevelNames) {
    struct Case {
        int columns, rows;
        std::vector<int> pair;
        std::vector<std::pair<int, int>> cells;  // (column, row) of the two pair tiles
    };
    const Case cases[] = {
        {3, 3, {1, 9}, {{0, 0}, {2, 2}}},
        {3, 2, {1, 4}, {{0, 0}, {1, 1}}},
        {3, 2, {6, 2}, {{2, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        BoardScene scene(11);
        Level level = FullLevel(c.columns, c.rows);
        level.pair = c.pair;
        scene.Play(level);
        const auto& pieces = scene.board->Pieces();
        for (size_t k = 0; k < 2; ++k) {
            const int slot = c.pair[k] - 1;
            EXPECT_EQ(pieces[static_cast<size_t>(slot)], scene.board->PairValue());
            auto [column, row] = c.cells[k];
            EXPECT_EQ(scene.board->Numbers()[static_cast<size_t>(column)][static_cast<size_t>(row)], slot);
        }
        EXPECT_EQ(scene.PairSlots().size(), 2u);
    }
}

TEST(GameFieldFill, SlotsAreNumberedColumnByColumnSkippingGapsAndTilesStandOnTheirCells) {
    BoardScene scene(3);
    Level level = FullLevel(3, 3);
    // Row by row from the top: a gap in the middle and a framed cell without
    // a tile at the bottom right.
    level.field = {1, 1, 1, 1, 0, 1, 1, 1, -1};
    scene.Play(level);
    ASSERT_EQ(scene.board->Count(), 7);
    const std::vector<std::vector<int>> expected = {{0, 1, 2}, {3, -1, 4}, {5, 6, -1}};
    EXPECT_EQ(scene.board->Numbers(), expected);
    ASSERT_EQ(scene.CheckInvariant(level), "");
    for (int slot = 0; slot < 7; ++slot) {
        Tile* tile = scene.TileAt(slot);
        ASSERT_NE(tile, nullptr);
        const engine::Vec2 cell = scene.board->Coords()[static_cast<size_t>(slot)];
        const engine::Vec2 at =
            TileBackground::GetPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
        EXPECT_FLOAT_EQ(tile->Object()->Position().x, at.x);
        EXPECT_FLOAT_EQ(tile->Object()->Position().y, at.y);
        EXPECT_EQ(tile->Object()->Parent(), scene.board->Object());
        const bool pair = tile->value == scene.board->PairValue();
        EXPECT_EQ(tile->Object()->Tag(), pair ? "TilePair" : "Untagged") << "slot " << slot;
        EXPECT_EQ(tile->Object()->LocalScale(), engine::Vec3(1, 1, 1));
    }
    EXPECT_EQ(engine::SceneObject::FindAllWithTag("TilePair").size(), 2u);
}

TEST(GameFieldFill, TilesAppearOneAfterAnotherAndTheBoardAnnouncesTheEnd) {
    BoardScene scene(5);
    Level level = FullLevel(3, 3);
    level.delayTime = 0.1f;
    scene.manager->level = level;
    GameManager::OnSetLevel(level);
    int shown = 0;
    engine::Subscription onShow = GameField::OnShowTiles.Subscribe([&] { ++shown; });
    auto drawing = scene.board->StartCoroutine(scene.board->DrawTiles());

    // The last of nine tiles starts after 8 x 0.1 s and grows for 0.2 s.
    scene.Seconds(0.5f);
    int visible = 0;
    for (auto& t : scene.board->Tiles()) visible += t->Object()->LocalScale().x > 0 ? 1 : 0;
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 9);
    scene.Seconds(0.45f);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(drawing.IsRunning());
    ASSERT_TRUE(scene.RunUntil([&] { return !drawing.IsRunning(); }, 0.2f));
    EXPECT_EQ(shown, 1);
    for (auto& t : scene.board->Tiles()) EXPECT_FLOAT_EQ(t->Object()->LocalScale().x, 1.0f);
}

TEST(GameFieldFill, BoardWithoutTilesShowsAtOnce) {
    BoardScene scene(5);
    Level level;  // 2 x 2 cells, all gaps
    int shown = 0;
    engine::Subscription onShow = GameField::OnShowTiles.Subscribe([&] { ++shown; });
    scene.manager->level = level;
    GameManager::OnSetLevel(level);
    auto drawing = scene.board->StartCoroutine(scene.board->DrawTiles());
    EXPECT_FALSE(drawing.IsRunning());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(scene.board->Pieces().empty());
}

}  // namespace
}  // namespace board_test
