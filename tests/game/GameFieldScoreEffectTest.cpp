// The board's flying score label goes back to its pool when it has shown; a
// pool that went away meanwhile must not be reached through the pointer taken
// before the wait (the sanitizer build sees the use after free).
#include <gtest/gtest.h>

#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

TEST(GameFieldScoreEffect, ALabelWhosePoolIsGoneIsNotHandedBackToIt) {
    BoardScene scene(5);
    scene.Play(FullLevel(3, 3));
    Tile* tile = scene.TileAt(0);
    ASSERT_NE(tile, nullptr);

    Tile::OnScore(tile, 10);
    engine::Ref<Pool> pool = scene.scorePool;
    engine::SceneObject::Destroy(scene.scorePool->Object());
    scene.Seconds(5);
    EXPECT_FALSE(pool);
}

}  // namespace
}  // namespace board_test
