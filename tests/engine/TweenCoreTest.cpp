// The tween controls once the target is gone: a Complete, Rewind, Restart or
// Kill(true) on a tween whose target was destroyed must not run the setter
// (which would write through a pointer to freed memory) or the completion.
// A paused tween is the plain case: no frame advances it, so no frame sees
// its target go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Calls {
    int sets = 0;
    int completes = 0;
};

TEST(TweenCoreTest, ControlsOnATweenWhoseTargetIsGoneTouchNothing) {
    struct Case {
        const char* name;
        void (*control)(const Tween&);
    };
    const Case cases[] = {
        {"Complete", [](const Tween& t) { t.Complete(); }},
        {"Kill(true)", [](const Tween& t) { t.Kill(true); }},
        {"Rewind", [](const Tween& t) { t.Rewind(); }},
        {"Restart", [](const Tween& t) { t.Restart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineOptions{.virtualClock = true}};
        auto calls = std::make_shared<Calls>();
        SceneObject* target = SceneObject::Create("target");
        Tween tween = Tweens::ToFloat([] { return 0.0f; }, [calls](float) { ++calls->sets; }, 1, 1)
                          .SetTarget(target)
                          .OnComplete([calls] { ++calls->completes; });
        engine.Step(0.1f);  // started: the setter has run once
        ASSERT_EQ(calls->sets, 1);
        // Paused, the tween is not advanced, so nothing notices the target die.
        tween.Pause();

        SceneObject::Destroy(target);
        engine.Step(0.1f);  // the object is freed at the end of this frame
        const int setsBefore = calls->sets;

        c.control(tween);
        EXPECT_EQ(calls->sets, setsBefore) << "the setter ran for a destroyed target";
        EXPECT_EQ(calls->completes, 0);
        EXPECT_FALSE(tween.IsActive());
        engine.Step(0.1f);
        EXPECT_EQ(calls->sets, setsBefore);
    }
}

}  // namespace
