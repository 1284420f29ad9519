// Keyboard focus over the user interface: the first key shows the focus,
// arrows go to the nearest target in their direction, Tab runs in reading
// order and wraps, Enter taps through the real pointer path, what a pop-up
// covers is out of reach, and a focused slider takes left and right.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class FocusNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A button whose bottom-left corner sits at (x, y) of the canvas.
    SceneObject* ButtonAt(const char* name, float x, float y, float w = 200, float h = 150) {
        auto* o = Element(name, x, y, w, h);
        o->AddComponent<Button>()->onClick.Add([this, name] { clicks.emplace_back(name); });
        return o;
    }
    SceneObject* Element(const char* name, float x, float y, float w, float h) {
        auto* o = SceneObject::Create(name, canvas);
        auto& rt = o->EnsureRect();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {w, h};
        o->SetLocalPosition({x, y, 0});
        o->AddComponent<Image>();
        return o;
    }
    void Press(Key key) {
        input.KeyDown(key);
        engine->Step(1 / 60.0f);
        engine->Step(1 / 60.0f);  // a tap made by Enter lands in the next frame
    }
    std::string FocusedName() const { return nav.Focused() ? nav.Focused()->Name() : "none"; }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    Input& input = engine->Get<Input>();
    FocusNavigator& nav = engine->Get<FocusNavigator>();
    SceneObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, ArrowsTabAndEnterGoRoundAScreen) {
    // Top row: a b c; below a: d (the canvas has y up, the screen y down).
    ButtonAt("a", 100, 1500);
    ButtonAt("b", 400, 1500);
    ButtonAt("c", 700, 1520);  // a little off the row: still in line
    ButtonAt("d", 120, 1000);
    engine->Step(1 / 60.0f);

    EXPECT_FALSE(nav.RingShown());
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "a") << "the first key shows the focus on the first target";
    EXPECT_TRUE(nav.RingShown());

    struct Move {
        Key key;
        const char* expected;
    };
    const Move moves[] = {{Key::Right, "b"},  {Key::Right, "c"}, {Key::Right, "c"},  // no wrap at the edge
                          {Key::Down, "d"},   {Key::Up, "a"},    {Key::Tab, "b"},
                          {Key::Tab, "c"},    {Key::Tab, "d"},   {Key::Tab, "a"},  // wraps
                          {Key::BackTab, "d"}};
    for (const Move& m : moves) {
        Press(m.key);
        EXPECT_EQ(FocusedName(), m.expected);
    }
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"d", "d"}));

    input.PointerDown({5, 5});  // the pointer hides the ring, the focus stays
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(nav.RingShown());
    EXPECT_EQ(FocusedName(), "d");
}

TEST_F(FocusNavigatorTest, WhatAPopUpCoversIsOutOfReach) {
    ButtonAt("under", 100, 1500);
    ButtonAt("beside", 700, 1500);
    auto* backdrop = Element("backdrop", 0, 0, 1080, 1920);  // drawn later: on top of both
    ButtonAt("ok", 400, 800);
    engine->Step(1 / 60.0f);

    Press(Key::Tab);
    EXPECT_EQ(FocusedName(), "ok");
    Press(Key::Up);
    EXPECT_EQ(FocusedName(), "ok") << "nothing above is reachable";
    Press(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

    // The pop-up goes away: the focus it held is gone, and the next key
    // starts again from the first target.
    SceneObject::Destroy(backdrop);
    SceneObject::Destroy(nav.Focused());
    engine->Step(1 / 60.0f);
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "under");
}

// The ring is not drawn around what a pop-up covers; it comes back with the
// covered target once the pop-up has gone.
TEST_F(FocusNavigatorTest, TheRingHidesWhileAPopUpCoversTheFocus) {
    ButtonAt("opener", 100, 1500);
    engine->Step(1 / 60.0f);
    Press(Key::Tab);
    ASSERT_EQ(FocusedName(), "opener");
    ASSERT_TRUE(nav.FocusRect().has_value());

    auto* backdrop = Element("backdrop", 0, 0, 1080, 1920);
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(nav.FocusRect().has_value()) << "a ring around a covered button";
    EXPECT_EQ(FocusedName(), "opener");

    SceneObject::Destroy(backdrop);
    engine->Step(1 / 60.0f);
    ASSERT_TRUE(nav.FocusRect().has_value());
    EXPECT_NEAR(nav.FocusRect()->x, 100, 1);
}

TEST_F(FocusNavigatorTest, AFocusedSliderTakesLeftAndRight) {
    auto* o = Element("volume", 100, 1500, 600, 80);
    auto* slider = o->AddComponent<Slider>();
    slider->SetValue(0.5f);
    ButtonAt("below", 100, 1000);
    engine->Step(1 / 60.0f);

    Press(Key::Down);  // shows the focus on the slider
    ASSERT_EQ(FocusedName(), "volume");
    Press(Key::Right);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_NEAR(slider->Value(), 0.4f, 1e-5f);
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "below");
}

}  // namespace
