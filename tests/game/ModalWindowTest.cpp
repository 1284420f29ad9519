// The pop-up window over its backdrop, driven through real taps and key
// presses on the virtual clock: Escape and backdrop taps with and without an
// open window, the stopped game clock during opening and closing, the order of
// the events around the animations, and the listeners the backdrop drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"

using namespace engine;
using App::Component::Common::Fader;
using App::Component::Common::ModalWindow;

namespace {

class ModalWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();

        // A full-screen button of the scene, under the pop-ups.
        behind = Element("behind", canvas, {0, 0}, {1, 1}, {0, 0});
        behind->AddComponent<Image>();
        behind->AddComponent<Button>()->onClick.Add([this] { log.push_back("behind"); });

        popups = Element("popups", canvas, {0, 0}, {1, 1}, {0, 0});
        panel = Element("panel", popups, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 800});
        panel->SetLocalPosition({50, 70, 0});
        panel->AddComponent<Image>();
        counter = Element("counter", popups, {0.5f, 1}, {0.5f, 1}, {300, 100});
        hint = Element("hint", popups, {0.5f, 0}, {0.5f, 0}, {600, 100});
        hint->SetActive(false);
        backdropObject = Element("backdrop", popups, {0, 0}, {1, 1}, {0, 0});
        backdropObject->AddComponent<Image>();
        backdropObject->AddComponent<Button>();
        fader = backdropObject->AddComponent<Fader>();
        fader->continueText = hint;
        window = panel->AddComponent<ModalWindow>();
        window->fader = fader;

        heard.push_back(ModalWindow::OnOpening.Subscribe([this] { Note("opening"); }));
        heard.push_back(ModalWindow::OnOpened.Subscribe([this] { Note("opened"); }));
        heard.push_back(ModalWindow::OnClosing.Subscribe([this] { Note("closing"); }));
        heard.push_back(ModalWindow::OnClosed.Subscribe([this] { Note("closed"); }));
    }

    static SceneObject* Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                Vec2 size) {
        auto* o = SceneObject::Create(name, parent);
        auto& rt = o->EnsureRect();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = size;
        return o;
    }
    // The event, with the panel's scale and the time scale when it was raised.
    void Note(const std::string& event) {
        log.push_back(event);
        scaleAt.push_back(panel->LocalScale().x);
        timeScaleAt.push_back(engine.TimeScale());
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5f); ++i) engine.Step(0.05f);
    }
    // Canvas units (bottom-left, y up) to window pixels; the canvas scale is 1.
    void TapAt(float x, float y) {
        engine.Get<Input>().Tap({x, 1920 - y});
        engine.Step(0.05f);
    }
    void TapBackdrop() { TapAt(60, 60); }  // far outside the panel
    void PressEscape() {
        engine.Get<Input>().KeyDown(Key::Escape);
        engine.Step(0.05f);
    }
    float BackdropAlpha() const { return backdropObject->GetComponent<Image>()->Alpha(); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    Engine engine{EngineOptions{.virtualClock = true, .headless = true}};
    std::vector<Subscription> heard;
    SceneObject *behind = nullptr, *popups = nullptr, *panel = nullptr, *counter = nullptr, *hint = nullptr,
                *backdropObject = nullptr;
    Fader* fader = nullptr;
    ModalWindow* window = nullptr;
    std::vector<std::string> log;
    std::vector<float> scaleAt, timeScaleAt;
};

using Log = std::vector<std::string>;

TEST_F(ModalWindowTest, StartsClosedAndInvisible) {
    EXPECT_EQ(panel->LocalPosition(), Vec3::Zero());  // centred on its parent
    EXPECT_EQ(panel->LocalScale(), Vec3::Zero());
    EXPECT_EQ(BackdropAlpha(), 0);
    // The hidden backdrop lets taps through to the scene.
    TapAt(500, 500);
    EXPECT_EQ(Take(), Log{"behind"});
}

TEST_F(ModalWindowTest, EscapeOrABackdropTapClosesAnOpenWindowAndNothingElse) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "tap");
        auto act = [&] { escape ? PressEscape() : TapBackdrop(); };
        // With no window open: nothing happens (a tap reaches the scene).
        act();
        Seconds(0.5f);
        EXPECT_EQ(Take(), escape ? Log{} : Log{"behind"});
        EXPECT_EQ(panel->LocalScale(), Vec3::Zero());

        window->Show();
        Seconds(0.6f);
        EXPECT_EQ(Take(), (Log{"opening", "opened"}));
        EXPECT_EQ(panel->LocalScale(), Vec3::One());
        EXPECT_FLOAT_EQ(BackdropAlpha(), 0.5f);
        TapAt(540, 960);  // on the panel: neither closes it nor reaches the scene
        EXPECT_EQ(Take(), Log{});

        act();
        EXPECT_EQ(Take(), Log{"closing"});
        Seconds(0.3f);
        EXPECT_EQ(Take(), Log{"closed"});
        EXPECT_EQ(panel->LocalScale(), Vec3::Zero());
        EXPECT_EQ(BackdropAlpha(), 0);

        // The listener went with the close: Escape and taps reach no window.
        PressEscape();
        TapBackdrop();
        Seconds(0.5f);
        EXPECT_EQ(Take(), Log{"behind"});
    }
}

TEST_F(ModalWindowTest, StopTimerHoldsTheClockUntilThePanelHasVanished) {
    for (bool stopTimer : {true, false}) {
        SCOPED_TRACE(stopTimer ? "stopTimer" : "clock running");
        window->stopTimer = stopTimer;
        engine.SetTimeScale(0.75f);  // a window holds the clock; it never writes the scale
        scaleAt.clear();
        timeScaleAt.clear();
        const float gameTime = engine.GameTime();

        window->Show();
        EXPECT_EQ(engine.TimeScale(), stopTimer ? 0 : 0.75f);
        Seconds(0.25f);
        // Growing (out-bounce overshoots nothing and is well past a quarter by
        // half time) although the game clock stands still.
        EXPECT_GT(panel->LocalScale().x, 0.25f);
        EXPECT_LT(panel->LocalScale().x, 1.0f);
        EXPECT_GT(BackdropAlpha(), 0.4f);
        Seconds(0.3f);
        EXPECT_EQ(panel->LocalScale(), Vec3::One());

        PressEscape();
        Seconds(0.15f);
        EXPECT_GT(panel->LocalScale().x, 0);
        EXPECT_EQ(engine.TimeScale(), stopTimer ? 0 : 0.75f);
        Seconds(0.15f);
        EXPECT_EQ(Take(), (Log{"opening", "opened", "closing", "closed"}));
        // OnClosed is heard with the clock still stopped; it restarts after it.
        EXPECT_EQ(timeScaleAt, (std::vector<float>(4, stopTimer ? 0 : 0.75f)));
        EXPECT_EQ(engine.TimeScale(), 0.75f);  // the hold ended; the base scale is back
        if (stopTimer) {
            EXPECT_EQ(engine.GameTime(), gameTime);  // no game time passed while open
        }
    }
}

TEST_F(ModalWindowTest, EventsFrameTheAnimationsAndTheDrawingOrder) {
    // The pop-up ruby counter lifts itself above the panel when a window opens.
    Subscription lift = ModalWindow::OnOpening.Subscribe([this] { counter->SetAsLastSibling(); });
    window->Show();
    EXPECT_EQ(Take(), Log{"opening"});  // raised at once, before any growth
    EXPECT_EQ(scaleAt, std::vector<float>{0});
    // Drawn from first to last child: backdrop, panel, counter.
    EXPECT_LT(backdropObject->SiblingIndex(), panel->SiblingIndex());
    EXPECT_LT(panel->SiblingIndex(), counter->SiblingIndex());
    Seconds(0.6f);
    window->Hide();
    Seconds(0.35f);
    EXPECT_EQ(Take(), (Log{"opened", "closing", "closed"}));
    EXPECT_EQ(scaleAt, (std::vector<float>{0, 1, 1, 0}));
}

TEST_F(ModalWindowTest, TheBackdropHintAndRepeatedOpenings) {
    fader->Hide();  // hides the hint even though it was never shown
    EXPECT_FALSE(hint->ActiveSelf());
    fader->ShowText();
    EXPECT_TRUE(hint->ActiveSelf());
    fader->Hide();
    EXPECT_FALSE(hint->ActiveSelf());

    // Opened twice: still one listener, so one tap closes once.
    window->Show();
    Seconds(0.2f);
    window->Show();
    Seconds(0.6f);
    EXPECT_EQ(fader->Clicks().Count(), 1u);
    Take();
    TapBackdrop();
    Seconds(0.4f);
    EXPECT_EQ(Take(), (Log{"closing", "closed"}));
}

TEST_F(ModalWindowTest, AWindowDestroyedWhileOpenGivesTheClockBack) {
    window->stopTimer = true;
    window->Show();
    Seconds(0.2f);
    SceneObject::Destroy(panel);
    engine.Step(0.05f);
    EXPECT_EQ(engine.TimeScale(), 1);
    EXPECT_EQ(fader->Clicks().Count(), 0u);
    PressEscape();  // nothing left to call
    Seconds(0.1f);
}

}  // namespace

namespace {

// A pop-up that hands over to another (a failed purchase opening the shop):
// both stop the clock, and it runs again only when the second has closed.
TEST_F(ModalWindowTest, TheClockRunsAgainOnlyWhenTheLastHoldingWindowHasClosed) {
    auto* shopPanel = Element("shop", popups, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 800});
    shopPanel->AddComponent<Image>();
    auto* shop = shopPanel->AddComponent<ModalWindow>();
    shop->fader = fader;
    window->stopTimer = shop->stopTimer = true;
    window->Show();
    Seconds(0.6f);
    window->Hide();
    shop->Show();
    Seconds(0.6f);  // the first has closed by now
    EXPECT_EQ(panel->LocalScale().x, 0);
    EXPECT_EQ(engine.TimeScale(), 0);
    shop->Hide();
    Seconds(0.4f);
    EXPECT_EQ(engine.TimeScale(), 1);
}

}  // namespace
