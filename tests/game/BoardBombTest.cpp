// Bomb blasts: the 3 x 3 square around the bomb cut at the board's edges and
// skipping gaps, the order in which the removed slots are kept, who scores as
// a single tile and when the bomb scores as the pair, and the pair formed
// again when the blast took only one of its tiles.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

// A scene whose first fill put the bomb on `slot`: the bomb's place is drawn,
// so seeds are tried in turn until one puts it there.
std::unique_ptr<BoardScene> SceneWithBombAt(const Level& level, int slot) {
    for (unsigned long long seed = 1; seed < 2000; ++seed) {
        auto scene = std::make_unique<BoardScene>(seed);
        scene->Play(level);
        if (scene->board->Pieces()[static_cast<size_t>(slot)] == "bomb") return scene;
    }
    return nullptr;
}

TEST(BoardBomb, TheBlastClearsTheSquareAroundTheBomb) {
    struct Case {
        const char* name;
        int columns, rows, tileSize;
        std::vector<int> field;  // empty: every cell holds a tile
        std::vector<int> pair;   // 1-based tile numbers
        int bomb;                // slot of the bomb
        std::vector<int> hide;   // removed slots, reverse of the scan
        bool pairTaken;
    };
    const Case cases[] = {
        {"corner, pair outside", 3, 3, 3, {}, {3, 9}, 0, {4, 3, 1, 0}, false},
        {"corner, whole pair inside", 3, 3, 3, {}, {2, 4}, 0, {4, 3, 1, 0}, true},
        {"corner, one pair tile inside", 3, 3, 3, {}, {8, 1}, 8, {8, 7, 5, 4}, false},
        {"edge, pair outside", 3, 3, 3, {}, {3, 9}, 3, {7, 6, 4, 3, 1, 0}, false},
        {"edge, one pair tile inside", 3, 3, 3, {}, {1, 3}, 3, {7, 6, 4, 3, 1, 0}, false},
        {"inside, the whole board", 3, 3, 3, {}, {1, 9}, 4, {8, 7, 6, 5, 4, 3, 2, 1, 0}, true},
        {"inside a 4 x 4, pair outside", 4, 4, 4, {}, {1, 16}, 6, {11, 10, 9, 7, 6, 5, 3, 2, 1}, false},
        {"edge beside a gap", 3, 3, 3, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {3, 8}, 3, {6, 5, 3, 1, 0}, false},
        {"corner beside a framed cell", 3, 3, 3, {1, -1, 1, 1, 1, 1, 1, 1, 1}, {3, 8}, 0, {3, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level level = FullLevel(c.columns, c.rows, c.tileSize);
        if (!c.field.empty()) level.field = c.field;
        level.pair = c.pair;
        level.chanceBomb = 1000;
        level.pairScore = 30;
        level.tileScore = 10;
        auto scene = SceneWithBombAt(level, c.bomb);
        ASSERT_NE(scene, nullptr) << "no seed put the bomb on slot " << c.bomb;
        const std::string pair = scene->board->PairValue();
        std::vector<int> pairSlots = scene->PairSlots();

        std::vector<std::pair<int, int>> scored;  // (slot, points)
        engine::Subscription onScore =
            Tile::OnScore.Subscribe([&](Tile* t, int s) { scored.emplace_back(t->number, s); });
        std::vector<bool> real;
        engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool r) { real.push_back(r); });
        // A bomb acts on the first tap, whatever is selected.
        const int single = scene->SingleSlot();
        if (single >= 0) {
            ASSERT_TRUE(scene->Tap(scene->TileAt(single)));
        }
        ASSERT_TRUE(scene->Tap(scene->TileAt(c.bomb)));

        EXPECT_EQ(real, std::vector<bool>{false});
        EXPECT_EQ(scene->board->Hidden(), c.hide);
        EXPECT_EQ(scene->board->DropPair(), c.pairTaken);
        EXPECT_EQ(scene->board->SelectedTile(), nullptr);
        ASSERT_EQ(scored.size(), c.hide.size()) << "every removed tile scores";
        int total = 0;
        for (auto [slot, points] : scored) {
            const bool asPair = c.pairTaken && slot == c.bomb;
            EXPECT_EQ(points, asPair ? 30 : 10) << "slot " << slot;
            total += points;
        }
        EXPECT_EQ(scene->manager->score, total);

        ASSERT_TRUE(scene->Settle());
        EXPECT_EQ(scene->CheckInvariant(level), "");
        const int pairInBlast =
            static_cast<int>(std::count_if(pairSlots.begin(), pairSlots.end(), [&](int s) {
                return std::find(c.hide.begin(), c.hide.end(), s) != c.hide.end();
            }));
        if (pairInBlast == 1) {
            // The copy left behind became an ordinary tile; a new pair stands.
            EXPECT_NE(scene->board->PairValue(), pair);
            EXPECT_EQ(scene->SlotsOf(pair).size(), 1u);
        } else if (pairInBlast == 0) {
            EXPECT_EQ(scene->board->PairValue(), pair);
            EXPECT_EQ(scene->PairSlots(), pairSlots);
        }
    }
}

}  // namespace
}  // namespace board_test
