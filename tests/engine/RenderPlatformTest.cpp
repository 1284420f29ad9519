// The platform's event forwarding without a window: SDL events fed in (or
// pushed on SDL's queue and pumped in the input phase) arrive at the input
// service as pointer and key events in output pixels; touches made up from
// the mouse, further fingers and key repeats are left out; the wheel
// arrives where the pointer is, in notches, the way the player turned it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Touch coordinates are fractions of the output from 0 to 1, as SDL reports them, so x = 0.5 on
// the 540-pixel-wide output should arrive as 270. The default touch device is an ordinary one;
// only SDL_MOUSE_TOUCHID marks a touch that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Mouse coordinates are already pixels, unlike a finger's fractions. A `which` of
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch. `button` has no effect on a
// motion event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their fields in different members, so
    // the member filled has to match the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
// Losing the focus is a subtype of SDL_WINDOWEVENT, so both the type and the window event must be
// set.
SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}
SDL_Event Background() {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    return e;
}

// `mod` is the modifier state carried by the event itself, independent of the global state that
// SDL_SetModState changes; KeysAndQuit sets the two against each other.
SDL_Event KeyPress(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class RenderPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // make_unique would build the new engine before the assignment destroyed the old one, so
        // the old one has to go first. This matters when a test calls SetUp again.
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>(EngineOptions{.virtualClock = true, .headless = true});
        // Both pointers borrow from the engine and dangle once it is replaced, so each SetUp
        // fetches them anew.
        platform = &engine->Get<Platform>();  // 540 × 960 pixels
        input = &engine->Get<Input>();
    }
    // Feeds the events, then runs a frame so that the input service takes them.
    void Feed(const std::vector<SDL_Event>& events) {
        // HandleEvent is called directly here, bypassing SDL's queue; the last test covers the
        // route through the queue.
        for (const auto& e : events) platform->HandleEvent(e);
        engine->Step(1.0f / 60);
    }
    std::unique_ptr<Engine> engine;
    Platform* platform = nullptr;
    Input* input = nullptr;
};

TEST_F(RenderPlatformTest, PointerEventsArriveInPixels) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // The state expected after all the events of the case and a single frame, not after each
        // event.
        bool held;
        Vec2 position;
    };
    // Finger positions scale by 540 × 960: (0.5, 0.25) becomes (270, 240). Where an event must be
    // ignored, its position differs from the expected one: the finger lifted at (0.9, 0.9) after
    // the focus was lost would give (486, 864) instead of (135, 240).
    const Case cases[] = {
        {"a finger press", {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, true, {270, 240}},
        {"a finger drag",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f)},
         true,
         {135, 480}},
        {"a finger lifted",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERUP, 7, 0.1f, 0.1f)},
         false,
         {54, 96}},
        {"a second finger is left out",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), Finger(SDL_FINGERUP, 8, 0.8f, 0.8f)},
         true,
         {270, 480}},
        {"after the first finger lifts, another may press",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERDOWN, 8, 0.1f, 0.2f)},
         true,
         {54, 192}},
        {"a mouse press", {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)}, true, {10, 20}},
        {"a mouse drag and release",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 30, 40),
          Mouse(SDL_MOUSEBUTTONUP, 31, 41)},
         false,
         {31, 41}},
        {"the mouse echo of a touch is left out",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEMOTION, 4, 4, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEBUTTONUP, 4, 4, SDL_TOUCH_MOUSEID)},
         true,
         {270, 480}},
        {"the touch echo of the mouse is left out",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERUP, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)},
         true,
         {10, 20}},
        {"losing the focus releases a held finger where it was",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.25f), FocusLost(),
          Finger(SDL_FINGERUP, 7, 0.9f, 0.9f)},
         false,
         {135, 240}},
        {"going to the background releases a held mouse button",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 30, 40), Background()},
         false,
         {30, 40}},
        {"the finger after a released one may press again",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), FocusLost(), Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)},
         true,
         {54, 96}},
        {"the right button is not the pointer",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT)},
         false,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with the pointer still held, which would leak into the next case if the
        // engine were kept.
        SetUp();  // a fresh engine per case
        Feed(c.events);
        EXPECT_EQ(input->PointerHeld(), c.held);
        // Fractions such as 0.1f have no exact binary form, so the scaled position is compared
        // with a small tolerance.
        EXPECT_NEAR(input->PointerPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(input->PointerPosition().y, c.position.y, 1e-3f);
    }
}

TEST_F(RenderPlatformTest, KeysAndQuit) {
    for (SDL_Keycode back : {SDLK_AC_BACK, SDLK_BACKSPACE}) {
        Feed({KeyPress(back)});
        EXPECT_TRUE(input->EscapeDown()) << SDL_GetKeyName(back);
    }
    // Feeding no events still runs a frame, which is what ends the "went down" state.
    Feed({});
    EXPECT_FALSE(input->EscapeDown()) << "went down in the frame before only";
    Feed({KeyPress(SDLK_ESCAPE, /*repeat=*/true)});
    EXPECT_FALSE(input->EscapeDown()) << "a held key repeating is not a new press";
    // Three keys in one frame: each is reported, the letter as Key::Other, and the key codes keep
    // the order of arrival.
    Feed({KeyPress(SDLK_ESCAPE), KeyPress(SDLK_a), KeyPress(SDLK_LEFT)});
    EXPECT_TRUE(input->EscapeDown());
    EXPECT_TRUE(input->KeyWentDown(Key::Other));
    EXPECT_TRUE(input->KeyWentDown(Key::Left));
    EXPECT_EQ(input->KeyCodesDown(), (std::vector<int>{SDLK_ESCAPE, SDLK_a, SDLK_LEFT}));

    // Shift comes with the key's own event: by the time the game reads it, the
    // player may have let go of Shift already (both came in one pump).
    SDL_SetModState(KMOD_NONE);
    // The global state says no Shift while the event says Shift, so BackTab can only come from the
    // event's own modifiers. The next press checks the reverse.
    Feed({KeyPress(SDLK_TAB, false, KMOD_LSHIFT)});
    EXPECT_TRUE(input->KeyWentDown(Key::BackTab));
    EXPECT_FALSE(input->KeyWentDown(Key::Tab));
    SDL_SetModState(KMOD_LSHIFT);
    Feed({KeyPress(SDLK_TAB)});
    // The modifier state belongs to SDL, not to this event, so it is put back before anything else
    // reads it.
    SDL_SetModState(KMOD_NONE);
    EXPECT_TRUE(input->KeyWentDown(Key::Tab)) << "Shift let go before Tab went down";
    EXPECT_FALSE(input->KeyWentDown(Key::BackTab));

    EXPECT_FALSE(engine->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed({quit});
    EXPECT_TRUE(engine->QuitRequested());
}

// Hears the wheel over the whole window.
class WheelRecorder : public Component, public IPointerHandler {
  public:
    // Refuses every pointer event, so the recorder takes part in scrolling only.
    bool HandlesPointerEvent(PointerEvent) const override { return false; }
    bool HandlesScroll() const override { return true; }
    void OnScroll(const PointerEventData& e) override { heard.push_back({e.position, e.delta}); }
    struct Turn {
        Vec2 at, notches;
    };
    std::vector<Turn> heard;
};

SDL_Event WheelTurn(float x, float y, int mouseX, int mouseY, bool flipped = false, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    // The cast drops the fraction (-1.5 becomes -1, 0.25 becomes 0), so the whole and precise
    // fields disagree and the test can tell which was used.
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    return e;
}

TEST_F(RenderPlatformTest, TheWheelArrivesWithItsPlaceAndItsNotchesTheWayThePlayerTurnedIt) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* area = SceneObject::Create("Area", canvas);
    auto& rect = area->EnsureRect();
    // Anchors at opposite corners stretch the area with its canvas, so that the wheel positions
    // fed below fall on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    area->AddComponent<Image>();
    auto* recorder = area->AddComponent<WheelRecorder>();
    // All three turns come in one frame; the two real ones must be heard separately and in order,
    // not added up.
    Feed({WheelTurn(0, -1.5f, 100, 200), WheelTurn(0.25f, 1, 30, 40, /*flipped=*/true),
          WheelTurn(0, 1, 10, 10, false, SDL_TOUCH_MOUSEID)});
    // An ASSERT, because the lines below index the first two entries.
    ASSERT_EQ(recorder->heard.size(), 2u) << "a wheel made up from a touch is not a wheel";
    EXPECT_EQ(recorder->heard[0].at, (Vec2{100, 200}));
    EXPECT_EQ(recorder->heard[0].notches, (Vec2{0, -1.5f})) << "a touchpad's fraction is kept";
    EXPECT_EQ(recorder->heard[1].at, (Vec2{30, 40}));
    EXPECT_EQ(recorder->heard[1].notches, (Vec2{-0.25f, -1})) << "a flipped wheel is turned back";
}

TEST_F(RenderPlatformTest, EventsOnSdlsQueueArePumpedInTheInputPhase) {
    // Events already waiting in SDL's queue would be pumped along with the two pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event down = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    // SDL_PushEvent copies the event and returns 1 on success, 0 if it was filtered out and a
    // negative number on an error.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    SDL_Event esc = KeyPress(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    // Nothing is handed to the platform by hand: this one step must both pump the queue and let
    // the input service take the events.
    engine->Step(1.0f / 60);
    EXPECT_TRUE(input->PointerHeld());
    EXPECT_EQ(input->PointerPosition(), Vec2(270, 480));
    EXPECT_TRUE(input->EscapeDown());
}

}  // namespace
