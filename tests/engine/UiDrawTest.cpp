// What the user-interface pass puts on screen, read back from a headless
// frame: drawing order (later siblings, higher canvases), canvas group alpha,
// clipping by a mask, fills; and best-fit text sizes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

// Draws boxes, masks and fills on a headless canvas and reads single colours back. Box builds a
// coloured image, Frame steps the engine once, and At converts a canvas point into a pixel of the
// drawn frame. Frame has to run before At, and again after a change that should show. The last
// test draws nothing and asks a text for its fitted font size directly.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this operator and prints colours with it when an expectation fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class UiDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 540 × 960 pixels: half a canvas unit per pixel.
        engine->Install(std::make_unique<Platform>(PlatformSettings{.width = 540, .height = 960}));
        renderer = &engine->Get<Renderer>();
        // An opaque black background lets the blended values below be worked out by hand.
        renderer->clearColor = Color{0, 0, 0, 1};
        root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    static Image* Box(SceneObject* parent, Rect r, Color c) {
        auto* o = SceneObject::Create("box", parent);
        auto& rt = o->EnsureRect();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {r.w, r.h};
        o->SetLocalPosition({r.x, r.y, 0});
        auto* image = o->AddComponent<Image>();
        image->color = c;
        return image;
    }
    // The colour at a canvas point of the frame just drawn.
    Rgb At(float x, float y) {
        SDL_Surface* s = renderer->ReadPixels();
        EXPECT_NE(s, nullptr);
        // EXPECT_NE does not stop the function, so a null surface has to be caught here; the
        // result is then black.
        if (!s) return {};
        // Surface rows count down from the top, so y is flipped: canvas (200, 200) becomes pixel
        // (100, 860). Keep y above 0, because 0 would give row 960, one past the last.
        int px = int(x * 0.5f), py = int(960 - y * 0.5f);
        // Rows are pitch bytes apart, which may be more than three bytes per pixel times the
        // width.
        auto* p = static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 3;
        Rgb c{p[0], p[1], p[2]};
        // The surface is the caller's to free, and only after the bytes have been copied out.
        SDL_FreeSurface(s);
        return c;
    }
    void Frame() { engine->Step(1 / 60.0f); }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    Renderer* renderer = nullptr;
    SceneObject* root = nullptr;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(UiDrawTest, LaterElementsAndHigherCanvasesDrawOnTop) {
    Box(root, {100, 100, 400, 400}, kRed);
    Box(root, {300, 300, 400, 400}, kGreen);
    auto* other = SceneObject::Create("Front");
    other->AddComponent<Canvas>()->sortingOrder = 1;
    Box(other, {600, 600, 200, 200}, kBlue);
    Frame();
    EXPECT_EQ(At(200, 200), (Rgb{255, 0, 0}));
    // This point lies in both the red and the green box, so it shows which was drawn later.
    EXPECT_EQ(At(400, 400), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(650, 650), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(900, 900), (Rgb{0, 0, 0}));
}

TEST_F(UiDrawTest, GroupAlphaMultipliesAndMasksClip) {
    auto* faded = Box(root, {0, 0, 400, 400}, Color{1, 1, 1, 1});
    faded->Object()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = Box(faded->Object(), {0, 0, 200, 200}, Color{1, 1, 1, 0.5f});
    inner->Object()->AddComponent<CanvasGroup>()->alpha = 0.5f;

    auto* mask = Box(root, {500, 0, 200, 200}, Color{0, 0, 0, 0});
    mask->Object()->AddComponent<RectMask2D>();
    Box(mask->Object(), {100, 0, 300, 200}, kGreen);  // sticks out to the right
    Frame();
    EXPECT_NEAR(At(300, 300).r, 128, 2) << "half of white over black";
    // The inner box: 0.5 × 0.5 × 0.5 over the half-grey of its parent.
    EXPECT_NEAR(At(100, 100).r, 128 + (255 - 128) / 8.0, 3);
    EXPECT_EQ(At(650, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(750, 100), (Rgb{0, 0, 0})) << "clipped by the mask";
}

TEST_F(UiDrawTest, HorizontalFillShowsItsShare) {
    auto* bar = Box(root, {0, 0, 800, 100}, kRed);
    bar->fillMethod = FillMethod::Horizontal;
    // A quarter of 800 is 200 units: 0 to 200 from the left, or 600 to 800 once the origin is on
    // the right.
    bar->SetFillAmount(0.25f);
    Frame();
    EXPECT_EQ(At(100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(300, 50), (Rgb{0, 0, 0}));
    bar->fillOrigin = FillOrigin::Right;
    Frame();
    EXPECT_EQ(At(100, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(700, 50), (Rgb{255, 0, 0}));
}

TEST_F(UiDrawTest, BestFitShrinksLongTextsDownToTheMinimum) {
    auto* o = SceneObject::Create("label", root);
    o->EnsureRect().sizeDelta = {400, 120};
    auto* text = o->AddComponent<Text>("Short", 80);
    text->bestFit = true;
    text->minFontSize = 40;
    Rect local = UiLayout::LocalRect(o);
    EXPECT_FLOAT_EQ(text->FittedFontSize(local, 0.5f), 80) << "fits as it is";
    text->SetText("A much longer label that cannot fit");
    float fitted = text->FittedFontSize(local, 0.5f);
    // Only a range is checked, since the exact size depends on the font's metrics.
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, 40);
    text->SetText(std::string(400, 'W'));
    EXPECT_FLOAT_EQ(text->FittedFontSize(local, 0.5f), 40) << "never below the minimum";
}

// A text parses its markup once and keeps it: a new text is drawn as it
// now reads.
TEST_F(UiDrawTest, ATextDrawsItsMarkupAsItReadsNow) {
    auto* o = SceneObject::Create("label", root);
    auto& rt = o->EnsureRect();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {600, 600};
    o->SetLocalPosition({200, 200, 0});
    // A full block, large: the middle of the label is the text's colour.
    auto* text = o->AddComponent<Text>("<color=#ff0000>\xe2\x96\x88</color>", 400);
    Frame();
    EXPECT_EQ(At(500, 500), (Rgb{255, 0, 0}));
    text->SetText("<color=#00ff00>\xe2\x96\x88</color>");
    Frame();
    EXPECT_EQ(At(500, 500), (Rgb{0, 255, 0})) << "a new text is parsed again";
    text->SetText("<b><color=#0000ff>\xe2\x96\x88</color></b>");
    Frame();
    EXPECT_EQ(At(500, 500), (Rgb{0, 0, 255}));
}

}  // namespace
