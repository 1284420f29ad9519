// The small effects on the virtual clock: which of them play while the game
// clock is stopped, the fades and their immediate finish, the flight of a
// label, the drop of a star, the typing text and the real-time wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/Fly.h"
#include "game/component/common/Move.h"
#include "game/component/common/PrintText.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/common/Utility.h"
#include "game/component/common/Version.h"

using namespace engine;
using namespace App::Component::Common;

namespace {

// Runs one timed sequence and notes the frame and times at which it finished.
struct Runner : engine::Component {
    std::function<Task()> body;
    bool done = false;
    unsigned long long startFrame = 0, doneFrame = 0;
    double doneRealTime = 0;
    Task Run() {
        startFrame = Engine::Current().FrameCount();
        co_await body();
        done = true;
        doneFrame = Engine::Current().FrameCount();
        doneRealTime = Engine::Current().RealtimeSinceStartup();
    }
    // Set body before starting: the sequence runs up to its first wait inside this call, so work
    // that needs no waiting leaves done true on return. Holding the callable in the member keeps
    // its captures alive while the coroutine is suspended. Use a new Runner for another sequence,
    // since nothing here resets done.
    void Go(std::function<Task()> b) {
        body = std::move(b);
        StartCoroutine(Run(), "runner");
    }
};

class UiEffectsTest : public ::testing::Test {
  protected:
    Runner* MakeRunner() { return SceneObject::Create("runner")->AddComponent<Runner>(); }
    // Rounds to the nearest whole number of steps, so a quotient that lands just under an integer
    // doesn't lose a frame: 0.25 s at 0.05 gives 5 steps.
    void Seconds(float s, float step = 0.05f) {
        for (int i = 0; i < static_cast<int>(s / step + 0.5f); ++i) engine.Step(step);
    }

    // GoogleTest builds a new fixture for each test, so the clock, time scale and scene objects
    // start fresh. With the virtual clock, time moves by what is passed to Step, which makes the
    // frame counts below exact.
    Engine engine{EngineOptions{.virtualClock = true, .headless = true}};
};

// Settings are set before the component's first activation, as a scene does.
template <class T, class Setup>
T* Build(SceneObject* obj, Setup setup) {
    // With the object inactive, adding the component doesn't activate it before setup has run. The
    // earlier state is then restored, so an object that was inactive stays so.
    bool wasActive = obj->ActiveSelf();
    obj->SetActive(false);
    T* c = obj->AddComponent<T>();
    setup(*c);
    obj->SetActive(wasActive);
    return c;
}

TEST_F(UiEffectsTest, SlidesAndFadesPlayWhileTheClockIsStoppedAndFlightsDoNot) {
    auto* panel = SceneObject::Create("panel");
    auto* move = Build<Move>(panel, [](Move& m) {
        m.start = {0, -500};
        m.end = {0, 200};
    });
    // Activation alone places the panel at its start, before Show is called.
    EXPECT_EQ(panel->LocalPosition(), (Vec3{0, -500, 0}));

    auto* faded = SceneObject::Create("faded");
    auto* group = faded->AddComponent<CanvasGroup>();
    group->alpha = 0;
    auto* alpha = faded->AddComponent<Alpha>();

    auto* label = SceneObject::Create("label");
    auto* fly = label->AddComponent<Fly>();

    engine.SetTimeScale(0);
    move->Show();
    MakeRunner()->Go([alpha] { return alpha->Show(); });
    Runner* flight = MakeRunner();
    flight->Go([fly] { return fly->Show({3, 4}); });
    Seconds(0.25f);
    // Halfway in time and in distance: the path from -500 to 200 is 700 long, and -500 + 350 =
    // -150.
    EXPECT_NEAR(panel->LocalPosition().y, -150, 1e-3f);
    Seconds(0.25f);
    EXPECT_EQ(panel->LocalPosition(), (Vec3{0, 200, 0}));
    EXPECT_FALSE(move->showTween.IsActive());
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(label->Position(), Vec3::Zero());  // the flight waits for the clock
    // The flight sets the scale to zero as it begins, so this is its opening pose. The unchanged
    // position is what shows that it hasn't advanced.
    EXPECT_EQ(label->LocalScale(), Vec3::Zero());
    EXPECT_FALSE(flight->done);

    move->Hide();
    Seconds(0.5f);
    EXPECT_EQ(panel->LocalPosition(), (Vec3{0, -500, 0}));
    // No frame is stepped between this call and the check, so the jump to the end has to be
    // immediate.
    move->SetEnd();
    EXPECT_EQ(panel->LocalPosition(), (Vec3{0, 200, 0}));

    engine.SetTimeScale(1);
    // The full 0.8 s of the flight is still needed here, because the 0.5 s stepped before Hide and
    // the 0.5 s after it passed with the game clock stopped.
    Seconds(0.8f);
    EXPECT_EQ(label->Position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(label->LocalScale(), Vec3::Zero());
    // The tween has arrived, but the sequence waiting on it goes on one frame later.
    engine.Step(0.05f);
    EXPECT_TRUE(flight->done);
}

TEST_F(UiEffectsTest, AlphaHideAtZeroFinishesAtOnceAndOtherFadesTakeTheirTime) {
    struct Case {
        float from;
        bool show;
        int frames;  // frames of 0.05 s until the sequence goes on; 0: at once
    };
    const Case cases[] = {
        {0.0f, false, 0},  // already hidden
        {0.5f, false, 7},  // 0.3 s of fading, seen by the wait on the frame after
        {1.0f, true, 7},   // already shown, and still the whole 0.3 s
        {0.0f, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.show ? " show" : " hide"));
        auto* obj = SceneObject::Create("faded");
        auto* group = obj->AddComponent<CanvasGroup>();
        group->alpha = c.from;
        auto* alpha = obj->AddComponent<Alpha>();
        Runner* r = MakeRunner();
        // Capturing c by reference is sound because the cases array outlives the loop that steps
        // this sequence to its end.
        r->Go([alpha, &c] { return c.show ? alpha->Show() : alpha->Hide(); });
        int frames = 0;
        // The limit of 40 frames turns a sequence that never finishes into a failed check instead
        // of an endless loop.
        while (!r->done && frames < 40) {
            engine.Step(0.05f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // Compares the engine's own frame counter with the number of steps; a difference of 0
        // means the sequence ended in the frame it started.
        EXPECT_EQ(r->doneFrame - r->startFrame, static_cast<unsigned long long>(c.frames));
        EXPECT_EQ(group->alpha, c.show ? 1 : 0);
    }

    // Disabled in the middle of a fade: hidden, and the fade writes no more.
    auto* obj = SceneObject::Create("faded");
    auto* group = obj->AddComponent<CanvasGroup>();
    group->alpha = 0;
    auto* alpha = obj->AddComponent<Alpha>();
    MakeRunner()->Go([alpha] { return alpha->Show(); });
    Seconds(0.1f);
    // Proves the fade was under way; otherwise the zero expected after disabling would show
    // nothing.
    EXPECT_GT(group->alpha, 0);
    alpha->SetEnabled(false);
    EXPECT_EQ(group->alpha, 0);
    // Only 0.2 s of the fade was left, so 0.3 s would reveal a tween still writing alpha.
    Seconds(0.3f);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(UiEffectsTest, FlyArrivesJustAsItHasShrunkAway) {
    auto* label = SceneObject::Create("label");
    label->SetPosition({1, 1, 0});
    auto* fly = label->AddComponent<Fly>();
    Runner* r = MakeRunner();
    r->Go([fly] { return fly->Show({5, -3}); });
    EXPECT_EQ(label->LocalScale(), Vec3::Zero());
    Seconds(0.1f);
    EXPECT_NEAR(label->LocalScale().x, 1, 1e-5f);
    // 0.1 s of a 0.8 s flight is 0.125 of the way. x moves linearly, 1 + 4 * 0.125 = 1.5, while y
    // follows OutQuint from 1 towards -3 and is already near -0.95, which bends the path.
    EXPECT_NEAR(label->Position().x, 1 + 4 * 0.125f, 1e-4f);
    EXPECT_NEAR(label->Position().y, 1 - 4 * EaseEval(Ease::OutQuint, 0.125f), 1e-4f);
    Seconds(0.35f);
    // Growing takes the first 0.1 s and shrinking the other 0.7 s. At 0.45 s the shrink is half
    // done, and InCubic gives 0.5 cubed = 0.125, so the scale is 0.875.
    EXPECT_NEAR(label->LocalScale().y, 1 - EaseEval(Ease::InCubic, 0.5f), 1e-4f);
    Seconds(0.35f);
    EXPECT_EQ(label->Position(), (Vec3{5, -3, 0}));
    EXPECT_EQ(label->LocalScale(), Vec3::Zero());
    engine.Step(0.05f);
    EXPECT_TRUE(r->done);

    // A new flight replaces the one under way instead of fighting it.
    Runner* first = MakeRunner();
    first->Go([fly] { return fly->Show({0, 0}); });
    Seconds(0.2f);
    Runner* second = MakeRunner();
    second->Go([fly] { return fly->Show({10, 10}); });
    // The 0.8 s of the second flight plus the frame in which its waiter resumes. The first
    // sequence must end as well, although its tween was replaced, or its caller would wait
    // forever.
    Seconds(0.85f);
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(second->done);
    EXPECT_EQ(label->Position(), (Vec3{10, 10, 0}));
}

TEST_F(UiEffectsTest, UpRiseDropsIntoPlaceOnItsClock) {
    for (bool independent : {true, false}) {
        SCOPED_TRACE(independent ? "unscaled" : "game clock");
        auto* star = SceneObject::Create("star");
        star->AddComponent<CanvasGroup>();
        auto* rise =
            Build<UpRiseAnimation>(star, [&](UpRiseAnimation& u) { u.isIndependentUpdate = independent; });
        rise->Hide();
        EXPECT_FALSE(star->ActiveSelf());

        // Set again on each pass, because the previous pass leaves the clock running.
        engine.SetTimeScale(0);
        TweenSequence s = rise->ShowTween();
        EXPECT_TRUE(star->ActiveSelf());
        EXPECT_EQ(star->LocalScale(), (Vec3{2, 2, 1}));
        EXPECT_EQ(star->GetComponent<CanvasGroup>()->alpha, 0);
        Seconds(0.1f);  // the delay
        EXPECT_EQ(star->LocalScale(), (Vec3{2, 2, 1}));
        Seconds(0.25f);
        if (independent) {
            // After the 0.1 s delay, 0.25 s of a 0.5 s drop has passed: scale goes from 2 to 1 and
            // alpha from 0 to 1, so both are at their midpoint.
            EXPECT_NEAR(star->LocalScale().x, 1.5f, 1e-4f);
            EXPECT_NEAR(star->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);
        } else {
            EXPECT_EQ(star->LocalScale(), (Vec3{2, 2, 1}));
        }
        engine.SetTimeScale(1);
        // The unscaled drop has 0.25 s left. The one on the game clock hasn't begun and needs the
        // whole 0.6 s, delay included.
        Seconds(independent ? 0.25f : 0.6f);
        EXPECT_EQ(star->LocalScale(), Vec3::One());
        EXPECT_EQ(star->GetComponent<CanvasGroup>()->alpha, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(UiEffectsTest, PrintTypesTheTextWithItsTagsWhole) {
    const std::string rules = "<b>Find</b> the <color=#ff3300>pair</color>!";
    auto* obj = SceneObject::Create("rules");
    auto* text = obj->AddComponent<Text>(rules);
    auto* print = obj->AddComponent<PrintText>();
    print->Clear();
    EXPECT_EQ(text->Alpha(), 0);

    Tween typing = print->Print();
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(text->Alpha(), 1);
    EXPECT_FLOAT_EQ(typing.Duration(), 3.0f);
    size_t shown = 0;
    // 29 steps of 0.1 s stop at 2.9 s, just short of the 3 s duration, so the typing is still
    // unfinished when it is printed again.
    for (int i = 0; i < 29; ++i) {
        engine.Step(0.1f);
        const std::string& now = text->GetText();
        size_t visible = RichText::VisibleLength(now);
        // Equality is allowed, since a step may add no new character.
        EXPECT_GE(visible, shown);
        // Always a clean prefix: no tag cut in the middle, no character out of place.
        EXPECT_EQ(now, RichText::Prefix(rules, visible)) << "at step " << i;
        shown = visible;
    }
    EXPECT_LT(shown, RichText::VisibleLength(rules));

    // Printing again starts over with the whole text, not the part typed so far.
    Tween again = print->Print();
    // The first tween had time left, so it is the second Print that ended it; two live tweens
    // would both write the text.
    EXPECT_FALSE(typing.IsActive());
    Seconds(3.1f, 0.1f);
    EXPECT_EQ(text->GetText(), rules);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(UiEffectsTest, WaitForRealTimeIgnoresTheTimeScale) {
    struct Case {
        float delay;
        int frames;  // 0: without waiting a frame
    };
    // A wait ends on the first frame at which the delay has passed: 0.25 s is not reached after
    // two steps of 0.1 and ends on the third, like 0.3 s. Zero and negative delays finish inside
    // Go.
    const Case cases[] = {{0, 0}, {-1, 0}, {0.3f, 3}, {0.25f, 3}, {1.0f, 10}};
    engine.SetTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Runner* r = MakeRunner();
        double start = engine.RealtimeSinceStartup();
        r->Go([&c] { return App::Utility::WaitForRealTime(c.delay); });
        int frames = 0;
        while (!r->done && frames < 40) {
            engine.Step(0.1f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // The small tolerance absorbs rounding, as the delay is a float and the clock reading a
        // double.
        EXPECT_GE(r->doneRealTime - start, c.delay - 1e-6);
    }
}

TEST_F(UiEffectsTest, VersionLabelShowsTheBuildVersionInEitherLanguage) {
    auto& l10n = engine.Get<Localization>();
    l10n.SetLanguage(Language::English);
    auto* obj = SceneObject::Create("version");
    // Kept inactive until the label has its asset and versionText is assigned, so that activation
    // finds both in place.
    obj->SetActive(false);
    auto* text = obj->AddComponent<Text>();
    auto* label = obj->AddComponent<LocalizedText>();
    label->SetAsset(LocalizedString("Localization/menu.version"));
    obj->AddComponent<Version>()->versionText = label;
    obj->SetActive(true);
    engine.Step(0.05f);
    EXPECT_EQ(text->GetText(), "Version 1.0.2");
    l10n.SetLanguage(Language::Russian);
    // Checked without another step: changing the language has to refresh the text at once and keep
    // the version number in it.
    EXPECT_EQ(text->GetText(), "Версия 1.0.2");
}

}  // namespace
