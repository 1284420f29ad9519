// The board theme chosen in the menu, worn by every tile for the whole level:
// the tiles drawn first, the new tiles after a found pair (reused from the
// pool), the two tiles of a wrong pick once their red flash is over, and the
// tiles that come after a joker's pair and a bomb.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

using App::Component::MainMenu::BoardTheme;

// "" when every ordinary tile on the board shows the theme's face and chips,
// else the first tile that does not.
std::string WrongColours(const BoardScene& scene, const BoardTheme& theme) {
    const auto& tiles = scene.board->Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile* tile = tiles[i].Get();
        if (!tile || !tile->IsChips()) continue;
        if (tile->Object()->GetComponent<engine::SpriteRenderer>()->color != theme.tile)
            return "the face of the tile on slot " + std::to_string(i);
        for (engine::SceneObject* child : tile->Object()->Children())
            if (child->Name() == "Chip" && child->GetComponent<engine::SpriteRenderer>()->color != theme.chip)
                return "a chip of the tile on slot " + std::to_string(i);
    }
    return "";
}

TEST(BoardTheme, EveryTileWearsTheChosenThemeThroughWrongPicksAndRefills) {
    const BoardTheme& mint = BoardTheme::Find("mint");
    ASSERT_EQ(mint.key, "mint");
    BoardScene scene(31, "mint");
    Level level = FullLevel(4, 4, 4);
    scene.Play(level);
    EXPECT_EQ(WrongColours(scene, mint), "") << "as drawn";

    for (int round = 0; round < 6; ++round) {
        // A wrong pick: both tiles flash red and go back to the theme.
        const int a = scene.SingleSlot();
        const int b = scene.SingleSlot(a);
        ASSERT_TRUE(scene.Tap(scene.TileAt(a)));
        ASSERT_TRUE(scene.Tap(scene.TileAt(b)));
        EXPECT_TRUE(scene.TileAt(a)->IsShowingWrong());
        scene.Seconds(0.5f);
        EXPECT_EQ(WrongColours(scene, mint), "") << "after wrong pick " << round;

        // A found pair: its tiles go back to the pool, and come out again
        // for the next refills.
        const auto pair = scene.PairSlots();
        ASSERT_EQ(pair.size(), 2u);
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[0])));
        ASSERT_TRUE(scene.Tap(scene.TileAt(pair[1])));
        ASSERT_TRUE(scene.Settle());
        EXPECT_EQ(WrongColours(scene, mint), "") << "after pair " << round;
    }
}

TEST(BoardTheme, TheClassicLookKeepsItsWhiteFaces) {
    BoardScene scene(32);
    Level level = FullLevel(3, 3);
    scene.Play(level);
    const int a = scene.SingleSlot();
    ASSERT_TRUE(scene.Tap(scene.TileAt(a)));
    ASSERT_TRUE(scene.Tap(scene.TileAt(scene.SingleSlot(a))));
    scene.Seconds(0.5f);
    EXPECT_EQ(WrongColours(scene, BoardTheme::Classic()), "");
}

}  // namespace
}  // namespace board_test
