// Presses on the world: the topmost 2D collider under the pointer (sorting
// layer, order, then the newest object), the raycaster switch, the user
// interface in front of the world, no bubbling to parents; and the per-frame
// key and pointer state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Each test builds a small scene, feeds pointer or key events to the engine's Input, runs one
// frame with Step and then looks at the result. Tap components append what they receive to
// g_heard, and TapAt hands that list back and leaves it empty, so an expectation sees the events
// of its own press only. Positions are written in world units and turned into pixels by Px, which
// depends on the window size and camera that SetUp chooses. The key and pointer test skips the
// scene and asks Input directly after each frame.
std::vector<std::string> g_heard;

class Tap : public Component, public IPointerHandler {
  public:
    explicit Tap(std::string name) : _name(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { g_heard.push_back(_name + ":down"); }
    void OnPointerClick(const PointerEventData&) override { g_heard.push_back(_name + ":click"); }

  private:
    std::string _name;
};

class InputWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_heard.clear();
        // Px depends on this size: 960 pixels of height over a view 10 units tall (twice
        // orthographicSize) give 96 pixels per unit.
        engine->Install(std::make_unique<Platform>(PlatformSettings{.width = 540, .height = 960}));
        auto* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 96 pixels per unit
    }
    // World (0, 0) lands on the window's centre (270, 480), and y is flipped because pixels count
    // downwards. For example (0.5, 0) becomes (318, 480) and (0, 4) becomes (270, 96).
    static Vec2 Px(float x, float y) { return {270 + x * 96, 480 - y * 96}; }
    // The collider is 2 × 2 around the given point, so a piece at x = 1 spans 0 to 2. Without a
    // layer the piece gets no SpriteRenderer and the order argument has no effect.
    SceneObject* Piece(const char* name, Vec2 at, const char* layer = nullptr, int order = 0) {
        auto* o = SceneObject::Create(name);
        o->SetLocalPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>(Vec2{2, 2});
        o->AddComponent<Tap>(name);
        if (layer) {
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sortingLayer = layer;
            sr->orderInLayer = order;
        }
        return o;
    }
    // Press and release are both handled in the one Step, so a hit yields a down followed by a
    // click.
    std::vector<std::string> TapAt(Vec2 world) {
        input.Tap(Px(world.x, world.y));
        engine->Step(1 / 60.0f);
        return std::exchange(g_heard, {});
    }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    // Declared after the engine because members are initialized in order and this reference comes
    // out of it.
    Input& input = engine->Get<Input>();
};

using Heard = std::vector<std::string>;

// The pieces overlap on purpose. At x = 0.5 both tiles and the background lie under the pointer;
// at x = -0.5 "tile above" (0 to 2) is out of reach, and the background loses in spite of its
// order 9. At (2.2, -2) only the two plain pieces, spanning 1 to 3 and 1.5 to 3.5, are hit.
TEST_F(InputWorldTest, TopmostColliderTakesThePress) {
    Piece("tile", {0, 0}, "Tiles", 0);
    Piece("tile above", {1, 0}, "Tiles", 1);
    Piece("background", {0, 0}, "Background", 9);
    Piece("plain old", {2, -2});
    Piece("plain new", {2.5f, -2});

    struct Case {
        const char* name;
        Vec2 world;
        Heard heard;
    };
    const Case cases[] = {
        {"higher order in the same layer", {0.5f, 0}, {"tile above:down", "tile above:click"}},
        {"higher layer over a high order", {-0.5f, 0}, {"tile:down", "tile:click"}},
        {"no sprites: the newest object", {2.2f, -2}, {"plain new:down", "plain new:click"}},
        {"nothing", {0, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TapAt(c.world), c.heard);
    }
}

TEST_F(InputWorldTest, RaycasterSwitchAndUiInFront) {
    Piece("tile", {0, 0}, "Tiles");
    EXPECT_EQ(TapAt({0, 0}), (Heard{"tile:down", "tile:click"}));
    input.raycasterEnabled = false;
    EXPECT_EQ(TapAt({0, 0}), Heard{}) << "switched off";
    input.raycasterEnabled = true;

    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* cover = SceneObject::Create("cover", canvas);
    auto& r = cover->EnsureRect();
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so
    // it lies under each press.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    auto* image = cover->AddComponent<Image>();
    // The image has no handler, yet the tile stays silent: catching a press does not depend on
    // having someone to tell.
    EXPECT_EQ(TapAt({0, 0}), Heard{}) << "a UI image in front catches it";
    EXPECT_TRUE(input.PressOverUi());
    image->raycastTarget = false;
    EXPECT_EQ(TapAt({0, 0}), (Heard{"tile:down", "tile:click"}));
    EXPECT_FALSE(input.PressOverUi());
}

// A tile lifted onto the top layer lies over a pop-up's dimming: it takes
// the press before the dimming, the tiles beside it do not, and a canvas over
// the top layer (a scene curtain) still covers it.
TEST_F(InputWorldTest, TheTopLayerLiesOverTheInterfaceButUnderACurtain) {
    Piece("lifted", {0, 0}, "Top");
    Piece("dimmed", {2, 0}, "Tiles");
    auto cover = [](const char* name, int order) {
        auto* canvas = SceneObject::Create(name);
        canvas->AddComponent<Canvas>()->sortingOrder = order;
        auto* image = SceneObject::Create("image", canvas);
        auto& r = image->EnsureRect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        image->AddComponent<Image>();
        image->AddComponent<Tap>(name);
        return canvas;
    };
    cover("dimming", 20);
    EXPECT_EQ(TapAt({0, 0}), (Heard{"lifted:down", "lifted:click"}));
    EXPECT_FALSE(input.PressOverUi());
    EXPECT_EQ(TapAt({2, 0}), (Heard{"dimming:down", "dimming:click"}));
    // The lifted tile wins through the world raycaster. With that off it is no candidate, and the
    // same press falls to the dimming.
    input.raycasterEnabled = false;
    EXPECT_EQ(TapAt({0, 0}), (Heard{"dimming:down", "dimming:click"})) << "world taps switched off";
    input.raycasterEnabled = true;
    // The boundary itself: a canvas with exactly this order already covers the top layer.
    SceneObject* curtain = cover("curtain", SpriteRenderer::kTopLayerCanvasOrder);
    EXPECT_EQ(TapAt({0, 0}), (Heard{"curtain:down", "curtain:click"}));
    SceneObject::Destroy(curtain);
    // Destruction is completed at the end of a frame, so one runs before the next press.
    engine->Step(1 / 60.0f);
    EXPECT_EQ(TapAt({0, 0}), (Heard{"lifted:down", "lifted:click"}));
}

TEST_F(InputWorldTest, WorldPressesDoNotBubbleAndFollowTheTransform) {
    auto* parent = SceneObject::Create("parent");
    parent->AddComponent<Tap>("parent");
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<BoxCollider2D>(Vec2{1, 1});
    EXPECT_EQ(TapAt({0, 0}), Heard{}) << "a collider without handlers takes the press for itself";

    child->AddComponent<Tap>("child");
    parent->SetLocalPosition({1, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 45});
    // The child's unit box is now a 2 × 2 diamond around (1, 1).
    EXPECT_EQ(TapAt({1, 1.9f}), (Heard{"child:down", "child:click"}));
    // Inside the diamond the x and y offsets from (1, 1) add up to at most √2, about 1.41. The hit
    // above has 0 + 0.9, this miss 0.8 + 0.8 = 1.6. Without the rotation the box would span 0 to 2
    // and hold both points.
    EXPECT_EQ(TapAt({1.8f, 1.8f}), Heard{});

    // Scaled to nothing (a tile before it grows in) it covers no point at all.
    parent->SetLocalScale({0, 0, 1});
    // A zero scale has no inverse to carry a world point into the box, so both the centre and a
    // far point are tried.
    EXPECT_EQ(TapAt({1, 1}), Heard{});
    EXPECT_EQ(TapAt({40, -7}), Heard{});
}

TEST_F(InputWorldTest, KeysAndPointerStateLastOneFrame) {
    input.KeyDown(Key::Escape, 27);
    input.KeyDown(Key::Other, 'q');
    engine->Step(1 / 60.0f);
    EXPECT_TRUE(input.EscapeDown());
    EXPECT_TRUE(input.KeyWentDown(Key::Other));
    EXPECT_FALSE(input.KeyWentDown(Key::Left));
    // The codes come back in the order the keys went down.
    EXPECT_EQ(input.KeyCodesDown(), (std::vector<int>{27, 'q'}));
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(input.EscapeDown());
    EXPECT_TRUE(input.KeyCodesDown().empty());

    input.PointerDown({100, 100});
    engine->Step(1 / 60.0f);
    EXPECT_TRUE(input.PointerHeld());
    // The first frame of a press has no movement, wherever the pointer was before.
    EXPECT_EQ(input.PointerDelta(), (Vec2{0, 0}));
    input.PointerMove({110, 95});
    input.PointerMove({130, 90});
    engine->Step(1 / 60.0f);
    // Moves within one frame add up: from (100, 100) to (130, 90), with the stop at (110, 95)
    // leaving no trace.
    EXPECT_EQ(input.PointerDelta(), (Vec2{30, -10}));
    EXPECT_EQ(input.PointerPosition(), (Vec2{130, 90}));
    engine->Step(1 / 60.0f);
    EXPECT_EQ(input.PointerDelta(), (Vec2{0, 0}));
    input.PointerDown({500, 500});  // a second finger counts as the same pointer moving
    // There is one pointer, so this release ends the hold that began at (100, 100).
    input.PointerUp({500, 500});
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.PointerWentUp());
}

}  // namespace
