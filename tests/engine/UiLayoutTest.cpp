// Canvas scaling and element layout: a table of anchors, pivots, sizes,
// positions, nesting and scale, each checked on the canvas and on the screen
// at two window shapes (one narrower and one wider than the reference).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiKind.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Builds elements from anchors, pivots, sizes and scales and compares their rectangles, within a
// tolerance, with ones worked out by hand. The parameterised tests run once per window shape and
// take the expected scale and canvas size from the parameter. The row layout test stands apart,
// with an engine and a canvas of its own. Canvas rectangles count y up from the bottom-left
// corner, while screen rectangles count it down from the top left, so expected values are flipped
// between the two.
void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

// The position is the pivot's offset from the anchors. Where the anchors coincide, sizeDelta is
// the size itself; where they are apart, it is added to the span between them, so -80 across the
// full width gives W - 80. The scale applies to x and y alike.
SceneObject* Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 sizeDelta, Vec2 position, float scale = 1) {
    auto* o = SceneObject::Create(name, parent);
    auto& r = o->EnsureRect();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = sizeDelta;
    o->SetLocalPosition({position.x, position.y, 0});
    o->SetLocalScale({scale, scale, 1});
    return o;
}

// The size is in window pixels, the scale in pixels per canvas unit, and the canvas is the size
// divided by the scale: 540 / 0.5 = 1080 and 1200 / 0.5 = 2400.
struct Window {
    Vec2 size;
    float scale;
    Vec2 canvas;
};

class UiLayoutTest : public ::testing::TestWithParam<Window> {
  protected:
    void SetUp() override {
        engine->Get<UiSystem>().screenSizeOverride = GetParam().size;
        root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_P(UiLayoutTest, CanvasKeepsTheReferenceVisibleAndFillsTheWindow) {
    EXPECT_NEAR(canvas->Scale(), GetParam().scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, GetParam().canvas.x, 0.01f);
    EXPECT_NEAR(canvas->Size().y, GetParam().canvas.y, 0.01f);
    // The canvas's corners are the window's corners.
    Vec2 topRight = canvas->CanvasToScreen(canvas->Size());
    EXPECT_NEAR(topRight.x, GetParam().size.x, 0.01f);
    // Screen y counts down, so the top edge of the canvas is at 0 and not at the window height.
    EXPECT_NEAR(topRight.y, 0, 0.01f);
    Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen(Vec2{123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
}

TEST_P(UiLayoutTest, AnchorsPivotsAndScalePlaceElements) {
    const float W = GetParam().canvas.x, H = GetParam().canvas.y;
    auto* centred = Element("centred", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0});
    // Anchors from 0 to 0.5 across a parent 200 wide give 100 units, and the full height gives the
    // other 100.
    auto* leftHalf = Element("left half", centred, {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // Doubling 100 units about a central pivot adds 50 on each side, so the corners sit 100 from
    // the canvas centre. The badge hangs on one of those corners and inherits the scale: its 10
    // units become 20.
    auto* scaled = Element("scaled", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, 2);
    struct Case {
        const char* name;
        SceneObject* element;
        Rect canvasRect;
    };
    const Case cases[] = {
        {"centred", centred, {W / 2 - 100, H / 2 - 50, 200, 100}},
        {"stretched", Element("stretched", root, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), {0, 0, W, H}},
        {"top-left corner",
         Element("tl", root, {0, 1}, {0, 1}, {0, 1}, {300, 120}, {40, -40}),
         {40, H - 160, 300, 120}},
        {"bottom-right corner",
         Element("br", root, {1, 0}, {1, 0}, {1, 0}, {200, 200}, {-40, 40}),
         {W - 240, 40, 200, 200}},
        {"top bar with margins",
         Element("bar", root, {0, 1}, {1, 1}, {.5f, 1}, {-80, 200}, {0, -40}),
         {40, H - 240, W - 80, 200}},
        {"child stretched over the left half", leftHalf, {W / 2 - 100, H / 2 - 50, 100, 100}},
        {"scaled about its pivot", scaled, {W / 2 - 100, H / 2 - 100, 200, 200}},
        {"child of a scaled parent",
         Element("badge", scaled, {1, 1}, {1, 1}, {0, 0}, {10, 10}, {0, 0}),
         {W / 2 + 100, H / 2 + 100, 20, 20}},
    };
    const float s = GetParam().scale, screenH = GetParam().size.y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(canvas->CanvasRectOf(c.element), c.canvasRect);
        const Rect& r = c.canvasRect;
        // The top edge, r.y + r.h, becomes the screen y. For the top-left element in the 540 by
        // 1200 window that is 1200 - 2360 * 0.5 = 20 pixels.
        ExpectRect(canvas->ScreenRectOf(c.element), {r.x * s, screenH - (r.y + r.h) * s, r.w * s, r.h * s},
                   0.05f);
    }
}

TEST_P(UiLayoutTest, TopLeftCornerInPixels) {
    // The same element measured in window pixels directly: 40 units from the
    // left and top edges at both window shapes.
    auto* corner = Element("tl", root, {0, 1}, {0, 1}, {0, 1}, {300, 120}, {40, -40});
    const float s = GetParam().scale;
    ExpectRect(canvas->ScreenRectOf(corner), {40 * s, 40 * s, 300 * s, 120 * s}, 0.05f);
}

TEST_P(UiLayoutTest, RotatedElementHitsInsideItsTurnedRectangle) {
    auto* bar = Element("bar", root, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {400, 40}, {0, 0});
    // After a quarter turn the bar is 40 wide and 400 tall, so 150 above the centre is inside and
    // 150 to the side is outside. An unturned rectangle would give the opposite answers.
    bar->SetLocalEulerAngles({0, 0, 90});
    Vec2 c = canvas->Size() / 2;
    EXPECT_TRUE(UiLayout::Contains(bar, c + Vec2{0, 150}));
    EXPECT_FALSE(UiLayout::Contains(bar, c + Vec2{150, 0}));
}

// One window is limited by each side. For 540 by 1200 the width ratio 0.5 is below the height
// ratio 0.625; for 1200 by 1600 the height ratio 0.83 is below the width ratio 1.11.
INSTANTIATE_TEST_SUITE_P(Windows, UiLayoutTest,
                         ::testing::Values(Window{{540, 1200}, 0.5f, {1080, 2400}},
                                           Window{{1200, 1600}, 1600.0f / 1920.0f, {1440, 1920}}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             // Test name suffixes may hold only letters, digits and underscores
                             // and must be unique, hence plain whole numbers joined by an x.
                             const Vec2 px = info.param.size;
                             return std::to_string(static_cast<int>(px.x)) + "x" +
                                    std::to_string(static_cast<int>(px.y));
                         });

TEST(UiLayoutGroupTest, RowPlacesChildrenByAlignmentAndFitsItsWidth) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    engine.Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
    auto* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* row = Element("row", root, {0, 0}, {0, 0}, {0, 0}, {1000, 300}, {0, 0});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // The order is left, right, top, bottom, as the expected positions below show.
    group->padding = {20, 30, 40, 50};
    float widths[] = {100, 200, 100};
    SceneObject* kids[3];
    for (int i = 0; i < 3; ++i)
        kids[i] = Element("kid", row, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {widths[i], 100}, {0, 0});
    auto* hidden = Element("hidden", row, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {500, 100}, {0, 0});
    // An inactive child must take no room; counted in, its 500 units and one more gap would widen
    // the row from 420 to 930.
    hidden->SetActive(false);

    struct Case {
        TextAnchor alignment;
        float firstX, firstY;  // bottom-left of the first child on the canvas
    };
    // Row of 420 units inside 1000 - 20 - 30 = 950; height 300 - 40 - 50 = 210.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 20, 300 - 40 - 100},
        {TextAnchor::MiddleCenter, 20 + (950 - 420) / 2.0f, 50 + (210 - 100) / 2.0f},
        {TextAnchor::LowerRight, 20 + 950 - 420, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        group->childAlignment = c.alignment;
        // No frame is stepped in this test, so the layout is applied by hand after each change.
        group->Apply();
        // Centred, the row starts at 20 + 265 = 285, and the next children follow at 395 and 605.
        float x = c.firstX;
        for (int i = 0; i < 3; ++i) {
            ExpectRect(UiLayout::CanvasRect(kids[i]), {x, c.firstY, widths[i], 100});
            x += widths[i] + 10;
        }
    }
    group->fitWidth = true;
    group->Apply();
    // The row shrinks from 1000 to 470: the three children with two gaps, plus the left and right
    // padding.
    EXPECT_FLOAT_EQ(row->Rect()->sizeDelta.x, 20 + 420 + 30);
}

// The user interface keeps the layout groups it found until the tree
// changes: each change below must be seen by the next frame's layout.
TEST(UiLayoutGroupTest, TheFramesLayOutTheGroupsOfTheTreeAsItIsNow) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    engine.Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
    auto* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* row = Element("row", root, {0, 0}, {0, 0}, {0, 0}, {1000, 300}, {0, 0});
    auto* kid = Element("kid", row, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {300, 0});
    auto x = [&] { return UiLayout::CanvasRect(kid).x; };
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(x(), 750) << "no group yet: the child stays where it was put";

    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(x(), 0) << "a group added is laid out";

    struct Change {
        const char* what;
        std::function<void()> change;
        bool laidOut;  // the next frame lays the row out
    };
    const Change changes[] = {
        {"the group disabled", [&] { group->SetEnabled(false); }, false},
        {"the group enabled again", [&] { group->SetEnabled(true); }, true},
        {"the row deactivated", [&] { row->SetActive(false); }, false},
        {"the row active again", [&] { row->SetActive(true); }, true},
        {"the row taken off the canvas", [&] { row->SetParent(nullptr); }, false},
        {"the row back on it", [&] { row->SetParent(root); }, true},
        {"the canvas disabled", [&] { root->GetComponent<Canvas>()->SetEnabled(false); }, false},
        {"the canvas enabled again", [&] { root->GetComponent<Canvas>()->SetEnabled(true); }, true},
        {"the group destroyed", [&] { group->Destroy(); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        kid->SetLocalPosition({300, 0, 0});
        engine.Step(1.0f / 60);
        if (c.laidOut)
            EXPECT_FLOAT_EQ(kid->LocalPosition().x, 50);
        else
            EXPECT_FLOAT_EQ(kid->LocalPosition().x, 300);
    }
    EXPECT_EQ(row->FindKind<HorizontalLayoutGroup>(UiKind::kLayoutGroup), nullptr);
    EXPECT_EQ(row->ComponentKinds() & UiKind::kLayoutGroup, 0u) << "a destroyed group leaves its kind";
}

}  // namespace
