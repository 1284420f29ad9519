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
#include "game/component/game/CameraField.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

class BoardInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = std::make_unique<BoardScene>(31);
        scene->engine.Install(
            std::make_unique<engine::Platform>(engine::PlatformSettings{.width = 270, .height = 480}));
        auto* canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto* field = engine::SceneObject::Create("Field", canvasObject);
        auto& rect = field->EnsureRect();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {-80, -800};

        auto* cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->SetLocalPosition({0, 0, -10});
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<engine::Camera>();
        auto* fit = cameraObject->AddComponent<App::Component::Game::CameraField>();
        fit->fieldRect = field;
        fit->canvasRect = canvasObject;
        cameraObject->SetActive(true);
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
    Listen<GameField::SuccessAction> onSuccess(GameField::OnSuccess, [&](bool) { ++successes; });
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
