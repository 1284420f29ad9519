// Widget behaviour under the pointer: slider press and drag (whole numbers,
// range changes, not interactable), toggle groups (one on, switching off),
// the scroll view's end-of-drag movement and clamping, button listeners,
// fill amounts, and the typing tween with markup.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TypeText.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

// Each test gets its own engine on a virtual clock, so time passes only through Frame(). Tests
// queue pointer events, step a frame, then read the widgets.
class UiWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fixes the canvas at 1080 by 1920 units, so the positions in the tests need no scaling.
        // Px relies on the same height of 1920.
        engine->Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Anchors and pivot all sit at the lower left corner, so r.x and r.y are that corner's offset
    // from the parent's, and sizeDelta is the plain size. Nested boxes simply add up: a toggle at
    // x 300 in a row at 0 covers canvas x 300..500.
    static SceneObject* Box(const char* name, SceneObject* parent, Rect r) {
        auto* o = SceneObject::Create(name, parent);
        auto& rt = o->EnsureRect();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {r.w, r.h};
        o->SetLocalPosition({r.x, r.y, 0});
        o->AddComponent<Image>();
        return o;
    }
    // Pointer positions count y from the top of the screen, canvas positions from the bottom.
    // Px(500, 1200) therefore gives the pointer y 720.
    static Vec2 Px(float x, float y) { return {x, 1920 - y}; }
    void Frame() { engine->Step(kFrame); }

    // Must stay declared above input: members are initialised in order of declaration, and input
    // is a reference taken from this engine.
    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    Input& input = engine->Get<Input>();
    SceneObject* canvas = nullptr;
};

TEST_F(UiWidgetTest, SliderFollowsPressAndDrag) {
    struct Case {
        bool wholeNumbers;
        float pressAt, dragTo;  // fractions of the track
        float afterPress, afterDrag;
    };
    // The track runs from 0 to 10, so 0.25 reads 2.5. With whole numbers 0.33 gives 3.3 and rounds
    // to 3, and 0.78 gives 7.8 and rounds to 8. The drag to 1.5 would be 15 and ends at 10.
    const Case cases[] = {
        {false, 0.25f, 0.8f, 2.5f, 8.0f},
        {true, 0.33f, 0.78f, 3.0f, 8.0f},
        {true, 0.9f, 1.5f, 9.0f, 10.0f},  // dragged past the end: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wholeNumbers ? "whole" : "fractional");
        auto* o = Box("slider", canvas, {100, 100, 800, 100});
        auto* slider = o->AddComponent<Slider>();
        slider->maxValue = 10;
        slider->wholeNumbers = c.wholeNumbers;
        auto* fill = Box("fill", o, {0, 0, 800, 100})->GetComponent<Image>();
        fill->fillMethod = FillMethod::Horizontal;
        slider->fillImage = fill;
        std::vector<float> heard;
        slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
        Frame();

        // The track starts at canvas x 100 and is 800 wide, so the fraction 0.25 is pressed at x
        // 300. The press alone must set the value, before any movement.
        input.PointerDown(Px(100 + 800 * c.pressAt, 150));
        Frame();
        EXPECT_FLOAT_EQ(slider->Value(), c.afterPress);
        input.PointerMove(Px(100 + 800 * c.dragTo, 160));
        Frame();
        EXPECT_FLOAT_EQ(slider->Value(), c.afterDrag);
        input.PointerUp(Px(100 + 800 * c.dragTo, 160));
        Frame();
        // Exactly two events: the release at the spot of the last move adds none.
        EXPECT_EQ(heard, (std::vector<float>{c.afterPress, c.afterDrag}));
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.afterDrag / 10);
        // The next case puts its slider at the same place, so this one has to be gone before the
        // next press.
        SceneObject::Destroy(o);
        Frame();
    }
}

TEST_F(UiWidgetTest, SliderKeepsItsValueInRangeAndIgnoresTheSameValue) {
    auto* slider = Box("slider", canvas, {100, 100, 800, 100})->AddComponent<Slider>();
    slider->maxValue = 100;
    int events = 0;
    slider->onValueChanged.Add([&](float) { ++events; });
    slider->SetValue(70);
    slider->SetValue(70);
    EXPECT_EQ(events, 1) << "no event without a change";
    // The value is 70 here. Nothing sets it again, so the new limit itself has to bring it down to
    // 50.
    slider->maxValue = 50;
    EXPECT_FLOAT_EQ(slider->Value(), 50) << "a smaller range clamps the value";
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    slider->SetValueWithoutNotify(20);
    // The first SetValue(70) accounts for one event. The narrower range, the -3 and the silent 20
    // may add just one more between them.
    EXPECT_EQ(events, 2);

    slider->interactable = false;
    // x 850 is 750/800 of the track, which would read about 46.9 in a range of 50. That is far
    // enough from 20 for any reaction to show.
    input.Tap(Px(850, 150));
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 20) << "a slider that is not interactable stays";
}

TEST_F(UiWidgetTest, ToggleGroupKeepsOneOn) {
    for (bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff ? "may switch off" : "one always on");
        auto* row = Box("row", canvas, {0, 0, 900, 200});
        auto* group = row->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        std::vector<Toggle*> toggles;
        // Sized before the listeners are added, since they hold a reference to it. Each listener
        // copies its own i.
        std::vector<int> changes(3, 0);
        for (int i = 0; i < 3; ++i) {
            auto* o = Box("toggle", row, {i * 300.0f, 0, 200, 200});
            auto* t = o->AddComponent<Toggle>();
            t->graphic = Box("check", o, {50, 50, 100, 100})->GetComponent<Image>();
            t->SetGroup(group);
            // In the strict group the first toggle ends with two changes: the group turning it on
            // at the start and the second toggle replacing it. Its listener must therefore be in
            // place before the group makes that first choice.
            t->onValueChanged.Add([&changes, i](bool) { ++changes[i]; });
            toggles.push_back(t);
        }
        Frame();
        auto on = [&] {
            std::vector<bool> v;
            for (auto* t : toggles) v.push_back(t->IsOn());
            return v;
        };
        if (!allowSwitchOff) {
            EXPECT_EQ(on(), (std::vector<bool>{true, false, false})) << "the group starts with one on";
        }
        // Toggles cover x 0..200, 300..500 and 600..800, so a tap at 400 hits the second and one
        // at 700 the third.
        input.Tap(Px(400, 100));
        Frame();
        EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(toggles[1]->graphic->Enabled());
        EXPECT_FALSE(toggles[0]->graphic->Enabled());
        // A second tap on the toggle that is on: a strict group refuses to switch it off, the
        // other kind is left with none on.
        input.Tap(Px(400, 100));
        Frame();
        EXPECT_EQ(on(), (std::vector<bool>{false, allowSwitchOff ? false : true, false}));
        input.Tap(Px(700, 100));
        Frame();
        EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(group->ActiveToggles().size(), 1u);
        // Every real change was heard once; the refused switch-off was not.
        if (allowSwitchOff)
            EXPECT_EQ(changes, (std::vector<int>{0, 2, 1}));
        else
            EXPECT_EQ(changes, (std::vector<int>{2, 2, 1}));
        SceneObject::Destroy(row);
        Frame();
    }
}

// onEndDrag reports the movement of the last frame before the release, not the whole drag, and
// movement within one frame is added up.
TEST_F(UiWidgetTest, ScrollEndDragCarriesTheLastFrameOfMovement) {
    auto* view = Box("view", canvas, {0, 0, 1000, 500});
    auto* content = Box("content", view, {0, 0, 3000, 500});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    std::vector<float> ends;
    scroll->onEndDrag.Add([&](float dx) { ends.push_back(dx); });
    Frame();

    struct Case {
        const char* name;
        std::vector<std::vector<float>>
            frames;  // x positions moved to, frame by frame, after the press at 800
        bool releaseInLastFrame;
        float dx;
    };
    // The first case ends with 600 to 520 to 480 in a single frame, so -120. In the second the
    // release has a frame to itself, and the -40 of the frame before still counts. In the third an
    // empty frame comes before the release, which makes it 0.
    const Case cases[] = {
        {"flick released while moving", {{700}, {600}, {520, 480}}, true, -120},
        {"flick released on the next frame", {{700}, {600}, {560}}, false, -40},
        {"came to rest before release", {{700}, {650}, {}}, false, 0},
        {"rightward flick", {{810}, {860}, {900}}, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is 3000 wide in a view of 1000, so x may run from -2000 to 0. Starting at
        // -1000 keeps every case clear of the limits: the longest drag ends at -1320.
        content->SetLocalPosition({-1000, 0, 0});
        ends.clear();
        input.PointerDown(Px(800, 250));
        Frame();
        float last = 800;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (float x : c.frames[f]) input.PointerMove(Px(last = x, 250));
            // Queued before Frame(), so the release falls in the same frame as the last moves.
            if (f + 1 == c.frames.size() && c.releaseInLastFrame) input.PointerUp(Px(last, 250));
            Frame();
        }
        if (!c.releaseInLastFrame) {
            input.PointerUp(Px(last, 250));
            Frame();
        }
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_FLOAT_EQ(ends[0], c.dx);
        EXPECT_FLOAT_EQ(content->LocalPosition().x, -1000 + (last - 800)) << "content moved with the pointer";
    }

    // Clamped: the content's edges never come inside the viewport.
    content->SetLocalPosition({-100, 0, 0});
    // A drag of 400 to the right from -100 would reach 300, leaving a gap at the left, so the
    // content stops at 0. Press, move and release all fall in one frame here.
    input.PointerDown(Px(500, 250));
    input.PointerMove(Px(900, 250));
    input.PointerUp(Px(900, 250));
    Frame();
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    // Position 1 lines up the right edges: 1000 - 3000 = -2000.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->LocalPosition().x, -2000);
}

// A list scrolled up and down: the content follows the finger along y only,
// stops with its top or its bottom edge at the viewport's, and a button in it
// still takes a plain tap but not a drag that starts on it.
TEST_F(UiWidgetTest, AVerticalScrollFollowsTheFingerWithinTheContentsEdges) {
    // The view covers canvas y 400..1400. The content is 2500 high in a view of 1000, so its y may
    // run from -1500, top edges together, to 0, bottom edges together.
    auto* view = Box("view", canvas, {0, 400, 1000, 1000});
    auto* content = Box("content", view, {0, -1500, 1000, 2500});  // top edge at the view's
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    int taps = 0;
    auto* button = Box("button", content, {100, 2200, 800, 200})->AddComponent<Button>();
    button->onClick.Add([&] { ++taps; });
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    // Takes canvas positions and gives press, move and release a frame each.
    auto drag = [&](Vec2 from, Vec2 to) {
        input.PointerDown(Px(from.x, from.y));
        Frame();
        input.PointerMove(Px(to.x, to.y));
        Frame();
        input.PointerUp(Px(to.x, to.y));
        Frame();
    };
    drag({500, 700}, {700, 1000});  // up and to the right
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0) << "no sideways movement";
    EXPECT_FLOAT_EQ(content->LocalPosition().y, -1200);
    EXPECT_EQ(taps, 0);
    drag({500, 1000}, {500, 200});  // far down: stops with the top edges together
    EXPECT_FLOAT_EQ(content->LocalPosition().y, -1500);
    // One drag inside the view cannot cover the whole 1500. The first goes from -1500 to -610, the
    // second would reach 280 and is held at 0.
    drag({500, 500}, {500, 1390});
    drag({500, 500}, {500, 1390});  // far up: stops with the bottom edges together
    EXPECT_FLOAT_EQ(content->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->LocalPosition().y, -1500);

    // The button (2200..2400 of the content) shows at 1100..1300 of the canvas.
    input.Tap(Px(500, 1200));
    Frame();
    // Inside the view but above the button's upper edge at 1300, so it must not count as a tap.
    input.Tap(Px(500, 1350));
    Frame();
    EXPECT_EQ(taps, 1);
    // The release at 1150 is still over the button, so only the drag itself can keep the click
    // from firing, even though the content has no room to move.
    drag({500, 1200}, {500, 1150});
    EXPECT_EQ(taps, 1) << "a drag that starts on the button is the list's";
    EXPECT_FLOAT_EQ(content->LocalPosition().y, -1500) << "and cannot go past the top";
    drag({500, 1200}, {500, 1250});
    EXPECT_FLOAT_EQ(content->LocalPosition().y, -1450);
    EXPECT_EQ(taps, 1);
}

TEST_F(UiWidgetTest, ButtonHandlersWiredForItsLifeAndSubscriptionsThatEnd) {
    auto* button = Box("button", canvas, {0, 0, 300, 150})->AddComponent<Button>();
    int a = 0, b = 0;
    Subscription first = button->onClick.Subscribe([&] { ++a; });
    button->onClick.Add([&] { ++b; });
    input.Tap(Px(100, 100));
    Frame();
    // Ends the first handler alone: it heard one tap of the two, while the one wired with Add goes
    // on and is the single listener left.
    first.Reset();
    input.Tap(Px(100, 100));
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(button->onClick.Count(), 1u);
}

TEST(UiImageTest, PreserveAspectFitsTheSpriteCentred) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    auto* image = SceneObject::Create("icon")->AddComponent<Image>();
    const Rect box{0, 0, 200, 100};
    EXPECT_EQ(image->DrawnRect(box), box) << "stretched unless asked";
    image->preserveAspect = true;
    struct Case {
        float aspect;
        Rect drawn;
    };
    // The box has an aspect of 2, width over height. A square sprite becomes 100 by 100 with 50
    // free on either side, an aspect of 4 becomes 200 by 50 with 25 above and below, and an aspect
    // of 2 fills the box.
    for (auto c : {Case{1, {50, 0, 100, 100}}, Case{4, {0, 25, 200, 50}}, Case{2, box}}) {
        SCOPED_TRACE(c.aspect);
        image->spriteAspect = c.aspect;
        EXPECT_EQ(image->DrawnRect(box), c.drawn);
    }
}

TEST(UiImageTest, FillAmountIsKeptWithinZeroAndOne) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    auto* image = SceneObject::Create("bar")->AddComponent<Image>();
    // The first entry names std::pair so that the list has an element type; the others can then be
    // bare braces.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}}) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->FillAmount(), out);
    }
}

TEST(UiRichTextTest, MarkupRunsAndPrefixesKeepTagsWhole) {
    using Run = RichText::Run;
    const Color red{1, 0, 0, 1};
    // Each change of style starts a new run, so the lone space between the two tags is a run of
    // its own. Bold inside a colour keeps the colour.
    EXPECT_EQ(RichText::Parse("a <b>bold</b> <color=#ff0000>red <b>both</b></color>"),
              (std::vector<Run>{{"a ", false, {}},
                                {"bold", true, {}},
                                {" ", false, {}},
                                {"red ", false, red},
                                {"both", true, red}}));
    EXPECT_EQ(RichText::Strip("<b>x</b> < y <i>z</i> </b>"), "x < y <i>z</i> </b>")
        << "unknown tags and stray closers are text";
    struct Case {
        size_t visible;
        const char* prefix;
    };
    // The é takes two bytes in UTF-8 but counts as one visible character, so a prefix must not cut
    // it. A closing tag comes along as soon as the last character before it is shown, and a length
    // past the end, such as 9, gives the whole text.
    const char* text = "<b>Hé</b>llo";
    for (auto c :
         {Case{0, "<b>"}, Case{1, "<b>H"}, Case{2, "<b>Hé</b>"}, Case{3, "<b>Hé</b>l"}, Case{9, text}}) {
        SCOPED_TRACE(c.visible);
        EXPECT_EQ(RichText::Prefix(text, c.visible), c.prefix);
    }
    EXPECT_EQ(RichText::VisibleLength(text), 5u);
}

TEST(UiTypeTextTest, TypesOverItsDurationAndStopsWithItsText) {
    Engine engine(EngineOptions{.virtualClock = true, .headless = true});
    auto* text = SceneObject::Create("rules")->AddComponent<Text>();
    text->SetText("");
    const std::string target = "<b>Tap</b> pairs";  // 9 characters shown
    TypeText(text, target, 0.9f);
    std::vector<std::string> seen;
    // Nine characters in 0.9 s make one per step of 0.1 s. The tenth step checks that the finished
    // text stays as it is.
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.1f);
        seen.push_back(text->GetText());
    }
    EXPECT_EQ(seen[0], "<b>T");
    EXPECT_EQ(seen[2], "<b>Tap</b>");
    EXPECT_EQ(seen[8], target);
    EXPECT_EQ(seen[9], target);
    // No step may show a half-typed opening tag: wherever "<b" appears, the full "<b>" must be
    // there.
    for (auto& s : seen)
        EXPECT_EQ(s.find("<b") == std::string::npos || s.find("<b>") != std::string::npos, true);

    auto* other = SceneObject::Create("other")->AddComponent<Text>();
    // Ten seconds for a short text, so the tween is still far from done when the object is
    // destroyed.
    TypeText(other, "long text", 10);
    engine.Step(0.1f);
    SceneObject::Destroy(other->Object());
    engine.Step(0.1f);
    engine.Step(0.1f);  // the tween died with its text: nothing touches freed memory
}

}  // namespace
