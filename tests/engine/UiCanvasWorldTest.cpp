// Elements placed over world points through the main camera (flying labels),
// inside plain, scaled and turned parents, and the canvas scale following a
// window resize.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

// Places labels on world points through the canvas and the main camera, then reads them back both
// as world positions and as window pixels, so that two errors which cancel each other still show.
// SetUp installs a 540 by 960 platform before it makes the camera and the canvas. The second test
// resizes that window and checks the new scale and a stretched bar.
class UiCanvasWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform =
            &engine->Install(std::make_unique<Platform>(PlatformSettings{.width = 540, .height = 960}));
        auto* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        // The orthographic size is half the view height: 960 pixels over 10 units gives the 96
        // used in the pixel checks, so change them together.
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 96 pixels per world unit
        root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    // Built by its initialiser, so the engine already exists when SetUp runs.
    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    Platform* platform = nullptr;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiCanvasWorldTest, LabelsLandOnWorldPointsWhateverTheirParents) {
    auto* plain = SceneObject::Create("plain", root);
    plain->EnsureRect();
    auto* scaled = SceneObject::Create("scaled", root);
    scaled->EnsureRect().anchorMin = {0, 0};
    scaled->Rect()->anchorMax = {0, 0};
    scaled->SetLocalPosition({200, 300, 0});
    // Unequal scale plus a turn means that subtracting the parent's position is not enough to
    // place a label here.
    scaled->SetLocalScale({0.5f, 2, 1});
    scaled->SetLocalEulerAngles({0, 0, 30});
    for (SceneObject* parent : {root, plain, scaled}) {
        SCOPED_TRACE(parent->Name());
        auto* label = SceneObject::Create("label", parent);
        label->EnsureRect().sizeDelta = {80, 40};
        // The last point maps to pixel (30, 864), still inside the window.
        for (Vec2 world : {Vec2{0, 0}, Vec2{1, 2}, Vec2{-2.5f, -4}}) {
            canvas->SetElementWorldPosition(label, world);
            Vec3 back = canvas->ElementWorldPosition(label);
            EXPECT_NEAR(back.x, world.x, 1e-3f);
            EXPECT_NEAR(back.y, world.y, 1e-3f);
            // Window pixels: 270 + 96 x, 480 - 96 y.
            Vec2 px = canvas->ScreenPositionOf(label);
            EXPECT_NEAR(px.x, 270 + 96 * world.x, 0.01f);
            EXPECT_NEAR(px.y, 480 - 96 * world.y, 0.01f);
        }
    }
}

TEST_F(UiCanvasWorldTest, CanvasFollowsTheWindowSize) {
    EXPECT_FLOAT_EQ(canvas->Scale(), 0.5f);
    auto* bar = SceneObject::Create("bar", root);
    auto& r = bar->EnsureRect();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, 200};
    // The smaller ratio decides the scale: 1000 / 1080 is about 0.93 and 1000 / 1920 about 0.52,
    // so height wins.
    platform->Resize(1000, 1000);
    // 1000 / 1920 pixels per unit; the canvas is 1920 units wide and the bar
    // spans the whole window.
    EXPECT_NEAR(canvas->Scale(), 1000.0f / 1920.0f, 1e-5f);
    Rect px = canvas->ScreenRectOf(bar);
    EXPECT_NEAR(px.x, 0, 0.01f);
    EXPECT_NEAR(px.w, 1000, 0.01f);
    EXPECT_NEAR(px.h, 200 * 1000.0f / 1920.0f, 0.01f);
}

}  // namespace
