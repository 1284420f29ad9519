// The orthographic camera: fixed points of the mapping, round trips of world,
// viewport and screen points on a tall and a wide screen, and which camera is
// the main one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Screen {
    int w, h;
};

// Each test runs once per Screen with a fresh engine. The camera pointer is borrowed from the
// scene object that carries it, so the fixture never deletes it.
class CameraTest : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        // The engine comes first: the platform is installed into it, and the scene objects below
        // are created without naming an engine.
        engine = std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
        engine->Install(
            std::make_unique<Platform>(PlatformSettings{.width = GetParam().w, .height = GetParam().h}));
        auto* o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->SetLocalPosition({1.5f, -2, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 4;
    }
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

// An orthographicSize of 4 is half the visible height, and the half width is 4 * aspect. On
// 540x960 the aspect is 0.5625, so x runs from -0.75 to 3.75 and y from -6 to 2.
TEST_P(CameraTest, CornersAndCentreMapToTheScreenEdges) {
    const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
    const float aspect = w / h;
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
    EXPECT_FLOAT_EQ(camera->UnitsPerPixel(), 8.0f / h);
    struct Case {
        Vec3 world;
        // The z of a screen point is the distance in front of the camera, not a world z: with the
        // camera at z -10, world z 0 gives 10 and world z 5 gives 15.
        Vec3 screen;
    };
    // The camera sees 8 units of height centred on (1.5, -2); world y is up,
    // screen y is down.
    const Case cases[] = {
        {{1.5f, -2, 0}, {w / 2, h / 2, 10}},          {{1.5f - 4 * aspect, 2, 0}, {0, 0, 10}},
        {{1.5f + 4 * aspect, -6, 0}, {w, h, 10}},     {{1.5f, 2, -10}, {w / 2, 0, 0}},
        {{1.5f + 4 * aspect, -2, 5}, {w, h / 2, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "world " << c.world.x << "," << c.world.y);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f);
    }
    // Viewport y grows upwards, unlike screen y, so the bottom-left corner is (0, 0) and the
    // top-right is (1, 1).
    ExpectNear(camera->WorldToViewportPoint({1.5f - 4 * aspect, -6, 0}), {0, 0, 10}, 1e-5f);
    ExpectNear(camera->WorldToViewportPoint({1.5f + 4 * aspect, 2, 0}), {1, 1, 10}, 1e-5f);
}

TEST_P(CameraTest, ConversionsRoundTrip) {
    // Points such as (-100, 250) lie far outside the view, so the conversions must not clamp; the
    // last one is the camera's own position, at depth 0.
    const Vec3 points[] = {{0, 0, 0},   {3.25f, -1.5f, 0}, {-100, 250, 2}, {1e-3f, -1e-3f, 0},
                           {7, 7, -10}, {-2.5f, 0.75f, 4}, {12, -30, 0},   {1.5f, -2, -10}};
    for (Vec3 p : points) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f);
        // Screen and viewport agree: x scaled by the width, y flipped and scaled.
        Vec3 s = camera->WorldToScreenPoint(p), v = camera->WorldToViewportPoint(p);
        // On 540x960 the world origin has viewport (0.1667, 0.75), which gives screen x 0.1667 *
        // 540 = 90 and screen y 0.25 * 960 = 240.
        EXPECT_NEAR(s.x, v.x * GetParam().w, 1e-2f);
        EXPECT_NEAR(s.y, (1 - v.y) * GetParam().h, 1e-2f);
    }
}

TEST_P(CameraTest, MovingTheCameraShiftsTheView) {
    Vec3 before = camera->WorldToScreenPoint({0, 0, 0});
    // No frame is stepped after the move, so the next conversion has to use the new position at
    // once.
    camera->Object()->SetLocalPosition({2.5f, -1, -10});  // one unit right and up
    Vec3 after = camera->WorldToScreenPoint({0, 0, 0});
    // Pixels per unit: 960 / 8 = 120 on the tall screen and 720 / 8 = 90 on the wide one. On the
    // tall screen the origin goes from (90, 240) to (-30, 360).
    float ppu = 1 / camera->UnitsPerPixel();
    EXPECT_NEAR(after.x - before.x, -ppu, 1e-3f);
    EXPECT_NEAR(after.y - before.y, ppu, 1e-3f);  // the point sinks on screen
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, CameraTest, ::testing::Values(Screen{540, 960}, Screen{1280, 720}),
                         [](const auto& info) {
                             // Gives names such as 540x960; the joining x keeps to the letters and
                             // digits that GoogleTest accepts in a parameter name.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(CameraMain, TaggedCameraFirstElseTheFirstLive) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* plain = SceneObject::Create("plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), plain);
    auto* taggedObject = SceneObject::Create("tagged");
    taggedObject->SetTag("MainCamera");
    auto* tagged = taggedObject->AddComponent<Camera>();
    // The tag outweighs creation order: the plain camera is older and still live.
    EXPECT_EQ(Camera::Main(), tagged);
    taggedObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), plain);
    // Made active again so that the next check depends on the destruction alone, not on the object
    // being inactive.
    taggedObject->SetActive(true);
    SceneObject::Destroy(taggedObject);
    EXPECT_EQ(Camera::Main(), plain) << "a camera being destroyed is no longer the main one";
    // Carries out the deferred destruction, leaving plain as the last camera; disabling just its
    // component, with the object still active, is then enough to have no main camera.
    engine.Step(1.0f / 60);
    plain->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
