// Which element a press reaches: drawing order (later siblings and children on
// top, canvas sorting order), raycast targets, canvas groups that block or let
// the pointer through or switch widgets off, bubbling to parents, the click
// rule (press and release on the same element) and a drag taken by a scroll
// view from a button inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Feeds pointer input to the engine and checks which elements hear it and in what order. Recorder
// components append to this one global log, the fixture's Box attaches them to elements, and Take
// empties the log between gestures. Input calls only queue events, and the handlers run during
// Step, so a gesture is checked after a frame. Positions are written in canvas units and flipped
// to window pixels by Px.
std::vector<std::string> g_log;

// Writes "name:event" for every pointer event it gets: presses and clicks,
// or drags only.
class Recorder : public Component, public IPointerHandler {
  public:
    explicit Recorder(std::string name, bool drags = false) : _name(std::move(name)), _drags(drags) {}
    // Claims exactly one of two families of events: with _drags false a BeginDrag compares true
    // with false and is declined, which leaves it to a parent. This is how a button and the view
    // around it can both record without hearing the same event.
    bool HandlesPointerEvent(PointerEvent e) const override {
        bool drag = e == PointerEvent::BeginDrag || e == PointerEvent::Drag || e == PointerEvent::EndDrag;
        return drag == _drags;
    }
    void OnPointerDown(const PointerEventData&) override { g_log.push_back(_name + ":down"); }
    void OnPointerUp(const PointerEventData&) override { g_log.push_back(_name + ":up"); }
    void OnPointerClick(const PointerEventData&) override { g_log.push_back(_name + ":click"); }
    void OnBeginDrag(const PointerEventData&) override { g_log.push_back(_name + ":begin"); }
    void OnDrag(const PointerEventData&) override { g_log.push_back(_name + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { g_log.push_back(_name + ":end"); }

  private:
    std::string _name;
    bool _drags;
};

using Log = std::vector<std::string>;

class UiDispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is global and outlives the fixture, so whatever an earlier test left behind has
        // to go.
        g_log.clear();
        // At this size the canvas scale is 1, which Px relies on when it turns canvas units into
        // pixels by flipping y alone.
        engine->Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // An element whose bottom-left corner sits at (x, y) of its parent, with an image.
    static SceneObject* Box(const char* name, SceneObject* parent, Rect r, bool record = true) {
        auto* o = SceneObject::Create(name, parent);
        auto& rt = o->EnsureRect();
        // With both anchors and the pivot in the corner, sizeDelta is the whole size and the local
        // position is the offset from the parent's bottom-left corner.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {r.w, r.h};
        o->SetLocalPosition({r.x, r.y, 0});
        o->AddComponent<Image>();
        if (record) o->AddComponent<Recorder>(name);
        return o;
    }
    // Canvas units to window pixels (scale 1, y flipped).
    static Vec2 Px(float x, float y) { return {x, 1920 - y}; }
    // Queues the press and the release together, so a single frame handles both.
    void Tap(float x, float y) {
        input.Tap(Px(x, y));
        engine->Step(1 / 60.0f);
    }
    // Hands over the log and leaves an empty one, so the next expectation sees only newer events.
    Log Take() { return std::exchange(g_log, {}); }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
    // Members are initialised in the order they are declared, so engine has to stay above this
    // reference.
    Input& input = engine->Get<Input>();
    SceneObject* canvas = nullptr;
};

TEST_F(UiDispatchTest, TheElementDrawnLastTakesThePress) {
    auto* a = Box("a", canvas, {100, 100, 300, 300});
    auto* b = Box("b", canvas, {200, 200, 300, 300});
    auto* child = Box("child", a, {10, 10, 50, 50});

    // Here a spans 100 to 400 and b spans 200 to 500 on both axes, so this point lies in both, and
    // outside the child.
    Tap(250, 250);
    EXPECT_EQ(Take(), (Log{"b:down", "b:up", "b:click"})) << "later sibling is on top";
    b->SetAsFirstSibling();
    Tap(250, 250);
    EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"})) << "reordered: a is on top now";
    // The child starts at 100 + 10 = 110 and ends at 160, so this point is in the child and in a,
    // but not in b.
    Tap(120, 120);
    EXPECT_EQ(Take(), (Log{"child:down", "child:up", "child:click"})) << "a child is over its parent";
    child->GetComponent<Image>()->raycastTarget = false;
    Tap(120, 120);
    EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"})) << "a graphic that is no target lets it through";
    Tap(50, 50);
    EXPECT_EQ(Take(), Log{}) << "nothing there";
}

TEST_F(UiDispatchTest, HigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    // The front canvas is made first on purpose: if age decided, the later one would take the tap.
    auto* front = SceneObject::Create("Front");
    front->AddComponent<Canvas>()->sortingOrder = 5;
    Box("front", front, {0, 0, 500, 500});
    auto* back = SceneObject::Create("Back");
    back->AddComponent<Canvas>();
    Box("back", back, {0, 0, 500, 500});
    Tap(100, 100);
    EXPECT_EQ(Take(), (Log{"front:down", "front:up", "front:click"}));
}

TEST_F(UiDispatchTest, EventsBubbleToTheNearestParentThatHandlesThem) {
    auto* panel = Box("panel", canvas, {0, 0, 600, 600});
    // The label has an image to be hit but no recorder, so the press has to climb to the panel to
    // be heard.
    auto* label = Box("label", panel, {100, 100, 200, 100}, /*record=*/false);
    (void)label;
    Tap(150, 150);
    EXPECT_EQ(Take(), (Log{"panel:down", "panel:up", "panel:click"}));
}

TEST_F(UiDispatchTest, CanvasGroupsAndInteractableDecideWhatATapDoes) {
    // Switching a widget off does not open it to the pointer: both rows that are not interactable
    // expect no click and silence below. Only a group that does not block raycasts passes the tap
    // on.
    struct Case {
        const char* name;
        bool blocksRaycasts, groupInteractable, buttonInteractable;
        int clicks;
        Log below;  // what the element under the group hears
    };
    const Case cases[] = {
        {"all on", true, true, true, 1, {}},
        {"group not interactable", true, false, true, 0, {}},
        {"button not interactable", true, true, false, 0, {}},
        {"group lets the pointer through", false, true, true, 0, {"below:down", "below:up", "below:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>()->sortingOrder = 10;
        Box("below", root, {0, 0, 1000, 1000});
        auto* groupObject = Box("group", root, {100, 100, 500, 500}, false);
        // The group's own image must not catch the tap, or the box below would stay silent for the
        // wrong reason.
        groupObject->GetComponent<Image>()->raycastTarget = false;
        auto* group = groupObject->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.groupInteractable;
        auto* buttonObject = Box("button", groupObject, {50, 50, 200, 120}, false);
        auto* button = buttonObject->AddComponent<Button>();
        button->interactable = c.buttonInteractable;
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        engine->Step(1 / 60.0f);

        // The button starts at 100 + 50 = 150 on both axes and is 200 by 120, so the tap lands on
        // it.
        Tap(200, 200);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(Take(), c.below);
        // Each case builds its own canvas with the same sorting order, so the old one has to be
        // gone before the next tap.
        SceneObject::Destroy(root);
        engine->Step(1 / 60.0f);
    }
}

TEST_F(UiDispatchTest, AClickNeedsThePressAndTheReleaseOnTheSameElement) {
    Box("a", canvas, {0, 0, 400, 400});
    Box("b", canvas, {500, 0, 400, 400});
    // What counts is where the pointer is let go, not the way it took: leaving a and coming back
    // still clicks. The element that was pressed hears the release even when it happens over b or
    // over nothing.
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, release at the last
        Log heard;
    };
    const Case cases[] = {
        {"still", {{100, 100}, {100, 100}}, {"a:down", "a:up", "a:click"}},
        {"moved within a", {{100, 100}, {300, 300}}, {"a:down", "a:up", "a:click"}},
        {"left and came back", {{100, 100}, {700, 100}, {120, 100}}, {"a:down", "a:up", "a:click"}},
        {"released over b", {{100, 100}, {700, 100}}, {"a:down", "a:up"}},
        {"released over nothing", {{100, 100}, {450, 900}}, {"a:down", "a:up"}},
        {"pressed on nothing", {{450, 900}, {100, 100}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.PointerDown(Px(c.path.front().x, c.path.front().y));
        engine->Step(1 / 60.0f);
        // The first point was used by the press, so the moves begin at index 1, each with a frame
        // of its own.
        for (size_t i = 1; i < c.path.size(); ++i) {
            input.PointerMove(Px(c.path[i].x, c.path[i].y));
            engine->Step(1 / 60.0f);
        }
        input.PointerUp(Px(c.path.back().x, c.path.back().y));
        engine->Step(1 / 60.0f);
        EXPECT_EQ(Take(), c.heard);
    }
}

TEST_F(UiDispatchTest, AScrollViewTakesTheDragFromAButtonInsideIt) {
    auto* view = Box("view", canvas, {0, 0, 1000, 500}, false);
    view->AddComponent<Recorder>("view", /*drags=*/true);
    auto* content = Box("content", view, {0, 0, 3000, 500}, false);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    auto* buttonObject = Box("button", content, {100, 100, 200, 200}, false);
    auto* button = buttonObject->AddComponent<Button>();
    // This recorder declines drags, so they pass the button and reach the recorder on the view.
    buttonObject->AddComponent<Recorder>("button");
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    engine->Step(1 / 60.0f);

    // A small wobble stays a tap on the button.
    input.PointerDown(Px(200, 200));
    // Five pixels of movement are too few to begin a drag, so the click survives.
    input.PointerMove(Px(205, 200));
    input.PointerUp(Px(205, 200));
    engine->Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Take(), (Log{"button:down", "button:up", "button:click"}));

    // A real drag: the button is released when the drag begins and never clicks.
    input.PointerDown(Px(200, 200));
    engine->Step(1 / 60.0f);
    EXPECT_TRUE(button->IsPressed());
    // Fifty pixels are enough: the view takes over in this frame, and the button is no longer
    // pressed after it.
    input.PointerMove(Px(150, 200));
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(button->IsPressed());
    input.PointerMove(Px(100, 200));
    input.PointerUp(Px(100, 200));
    engine->Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
    // The view's begin comes before the button's up, and no click follows. Two moves give two
    // drags, and the release ends the drag.
    EXPECT_EQ(Take(), (Log{"button:down", "view:begin", "button:up", "view:drag", "view:drag", "view:end"}));
    // The finger went from 200 to 100, and the content started at 0.
    EXPECT_FLOAT_EQ(content->LocalPosition().x, -100) << "the content followed the finger";
}

TEST_F(UiDispatchTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    // An upright list three views long, its top at the view's top, with a
    // button in it that takes every other pointer event.
    auto* view = Box("view", canvas, {0, 0, 1000, 500}, false);
    auto* content = Box("content", view, {0, -1000, 1000, 1500}, false);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    Box("button", content, {100, 1100, 200, 200})->AddComponent<Button>();
    engine->Step(1 / 60.0f);
    auto wheel = [&](Vec2 at, Vec2 notches) {
        input.Wheel(Px(at.x, at.y), notches);
        engine->Step(1 / 60.0f);
        return content->LocalPosition();
    };

    struct Case {
        Vec2 notches;
        float y;  // the content's bottom after it
    };
    // Towards the player goes down the list (the content rises), a notch
    // being 0.3 of the view; the ends hold; a touchpad's fraction counts.
    const Case cases[] = {{{0, -1}, -850}, {{0, 1}, -1000}, {{0, 1}, -1000},
                          {{0, -10}, 0},   {{0, -1}, 0},    {{0, 0.5f}, -75}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(wheel({200, 300}, c.notches).y, c.y) << c.notches.y;
    EXPECT_FLOAT_EQ(wheel({1050, 300}, {0, -1}).y, -75) << "not beside the list";
    EXPECT_EQ(Take(), Log{}) << "the button heard nothing";

    // A sideways view: the wheel goes along, and its end is told once it rests.
    auto* row = Box("row", canvas, {0, 600, 1000, 300}, false);
    auto* strip = Box("strip", row, {0, 0, 3000, 300}, false);
    auto* pages = row->AddComponent<ScrollRect>();
    pages->content = strip;
    std::vector<float> ends;
    pages->onEndDrag.Add([&](float dx) { ends.push_back(dx); });
    engine->Step(1 / 60.0f);
    input.Wheel(Px(500, 700), {0, -1});
    engine->Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(strip->LocalPosition().x, -300);
    EXPECT_TRUE(ends.empty());
    for (int i = 0; i < 15; ++i) engine->Step(1 / 60.0f);
    EXPECT_EQ(ends, std::vector<float>{-300.0f}) << "the notch ends as a flick would";
}

TEST_F(UiDispatchTest, EventsQueuedBetweenFramesAreHandledInTheInputPhase) {
    Box("a", canvas, {0, 0, 400, 400});
    input.Tap(Px(100, 100));
    EXPECT_EQ(Take(), Log{}) << "nothing before the frame";
    EXPECT_FALSE(input.PointerWentDown());
    engine->Step(1 / 60.0f);
    EXPECT_EQ(Take(), (Log{"a:down", "a:up", "a:click"}));
    // Press and release arrived in the same frame, so both flags are set together.
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_TRUE(input.PressOverUi());
    engine->Step(1 / 60.0f);
    EXPECT_FALSE(input.PointerWentDown()) << "went-down lasts one frame";
}

}  // namespace
