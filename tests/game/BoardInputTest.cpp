// The board played through the real pointer: the camera fitted to the board,
// presses turned into taps on the tile under the finger by the world
// raycaster, presses ignored while a success is under way, the camera shaken
// by a bomb and back at rest afterwards, and every tile hidden with taps off
// at the end of the level.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/component/common/Counter.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

class BoardInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = std::make_unique<BoardScene>(31);
        scene->engine.Install(
            std::make_unique<engine::Platform>(engine::PlatformSettings{.width = 270, .height = 480}));
        // The level scene's camera, which fits the board into its field.
        App::Scenes::LevelScene::BuildCamera(scene->parts);
        camera = engine::Camera::Main();
    }

    // A press and release over the tile's centre, then one frame.
    void Press(Tile* tile) {
        const engine::Vec3 px = camera->WorldToScreenPoint(tile->Object()->Position());
        scene->engine.Get<engine::Input>().Tap(px.xy());
        scene->Frames(1);
    }

    std::unique_ptr<BoardScene> scene;
    engine::Camera* camera = nullptr;
};

TEST_F(BoardInputTest, PressesReachTheTileUnderTheFingerOnlyWhileNoSuccessIsUnderWay) {
    Level level = FullLevel(4, 4, 4);
    scene->Play(level);
    const engine::Vec3 rest = camera->Object()->Position();
    EXPECT_GT(rest.x, 0);
    EXPECT_LT(rest.y, 0);

    int successes = 0;
    engine::Subscription onSuccess = GameField::OnSuccess.Subscribe([&](bool) { ++successes; });
    auto pair = scene->PairSlots();
    Press(scene->TileAt(pair[0]));
    EXPECT_EQ(scene->board->SelectedTile(), scene->TileAt(pair[0]));
    Press(scene->TileAt(pair[1]));
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(scene->board->TapsEnabled());

    // While the success runs, presses reach no tile.
    const int single = scene->SingleSlot();
    Press(scene->TileAt(single));
    EXPECT_EQ(scene->board->SelectedTile(), nullptr);
    ASSERT_TRUE(scene->Settle());
    Press(scene->TileAt(single));
    EXPECT_EQ(scene->board->SelectedTile(), scene->TileAt(single));
}

TEST_F(BoardInputTest, AScoredTileFloatsItsPointsOverItselfAndTheLabelGoesBackToItsPool) {
    Level level = FullLevel(3, 3);
    level.pairScore = 30;
    scene->Play(level);
    auto pair = scene->PairSlots();
    Tile* second = scene->TileAt(pair[1]);
    const engine::Vec3 at = second->Object()->Position();
    const int pooled = scene->scorePool->Size();
    ASSERT_GE(pooled, 1);
    Press(scene->TileAt(pair[0]));
    Press(second);

    // One label out of the pool, on the effects canvas, over the tile.
    ASSERT_EQ(scene->scorePool->Size(), pooled - 1);
    ASSERT_EQ(scene->effects->ChildCount(), 1);
    engine::SceneObject* label = scene->effects->GetChild(0);
    auto* canvas = scene->effects->GetComponent<engine::Canvas>();
    const engine::Vec3 shown = canvas->ElementWorldPosition(label);
    EXPECT_NEAR(shown.x, at.x, 0.3f);
    EXPECT_GE(shown.y, at.y - 0.3f) << "it rises from the tile";
    scene->Seconds(0.5f);
    auto* counter = label->GetComponentInChildren<App::Component::Common::Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Value(), 30);
    EXPECT_GT(canvas->ElementWorldPosition(label).y, at.y) << "it has risen";
    EXPECT_EQ(label->LocalScale().x, 1);

    ASSERT_TRUE(scene->RunUntil([&] { return scene->scorePool->Size() == pooled; }, 1.5f));
    EXPECT_EQ(label->Parent(), scene->scorePool->Object());
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_EQ(scene->effects->ChildCount(), 0);
}

TEST_F(BoardInputTest, WhileTheTilesAppearAPressReachesOnlyATileInView) {
    Level level = FullLevel(3, 3);
    level.delayTime = 0.1f;
    scene->manager->level = level;
    GameManager::OnSetLevel(level);
    auto drawing = scene->board->StartCoroutine(scene->board->DrawTiles());
    scene->Seconds(0.35f);
    Tile* shown = nullptr;
    int hidden = 0;
    for (auto& t : scene->board->Tiles()) {
        if (t->Object()->LocalScale().x == 1 && !shown) shown = t.Get();
        hidden += t->Object()->LocalScale().x == 0 ? 1 : 0;
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(hidden, 0);
    Press(shown);
    EXPECT_EQ(scene->board->SelectedTile(), shown);
    ASSERT_TRUE(scene->RunUntil([&] { return !drawing.IsRunning(); }, 2));
}

TEST_F(BoardInputTest, ABombShakesTheCameraWhichComesBackToRest) {
    Level level = FullLevel(3, 3);
    level.chanceBomb = 1000;
    scene->Play(level);
    const engine::Vec3 rest = camera->Object()->Position();
    Press(scene->TileAt(scene->SpecialSlot()));
    scene->Seconds(0.2f);
    EXPECT_NE(camera->Object()->Position(), rest);
    scene->Seconds(0.4f);
    EXPECT_EQ(camera->Object()->Position(), rest);
}

TEST_F(BoardInputTest, AtTheEndEveryTileHidesAndNothingCanBeTapped) {
    Level level = FullLevel(3, 3);
    level.hintTime = 0.5f;
    scene->Play(level);
    scene->Seconds(0.6f);  // the pair is wobbling
    scene->board->Stop();
    EXPECT_FALSE(scene->board->TapsEnabled());
    Press(scene->TileAt(0));
    EXPECT_EQ(scene->board->SelectedTile(), nullptr);
    scene->Seconds(0.3f);
    for (auto& t : scene->board->Tiles()) {
        EXPECT_FALSE(t->Object()->ActiveInHierarchy());
        EXPECT_EQ(t->Object()->LocalScale().x, 0);
        EXPECT_EQ(t->Object()->LocalEulerAngles().z, 0);
    }
}

}  // namespace
}  // namespace board_test
