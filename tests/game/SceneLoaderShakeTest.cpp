// The wobbling element and the scene changes: its five steps, its hiding
// while a new scene is behind the curtain and its popping in once the curtain
// has lifted, the switch that leaves it to direct calls, and its stillness
// while the game clock is stopped.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/component/common/ShakeScale.h"
#include "game/services/SceneLoader.h"

namespace {

using App::Component::Common::ShakeScale;
using App::Services::SceneLoader;

constexpr float kDt = 0.02f;

class ShakeScaleTest : public ::testing::Test {
  protected:
    // The object stays inactive until both fields are set, so the component already has its switch
    // and delay when it becomes active. The z scale of 0.5 differs from x and y, so a wobble that
    // touched z would show.
    ShakeScale* Make(bool eventDisabled, float delay) {
        auto* object = engine::SceneObject::Create("Element");
        object->SetActive(false);
        object->SetLocalScale({1, 1, 0.5f});
        auto* shake = object->AddComponent<ShakeScale>();
        shake->eventDisabled = eventDisabled;
        shake->shakeDelay = delay;
        object->SetActive(true);
        return shake;
    }
    void Seconds(float s) {
        // Adding a half before the cast rounds to the nearest whole frame: 0.28 s gives 14 steps
        // of 0.02 s even if the float division lands just under 14.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) engine.Step(kDt);
    }
    static engine::Vec3 Scale(ShakeScale* s) { return s->Object()->LocalScale(); }

    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
};

TEST_F(ShakeScaleTest, TheWobbleGoesThroughItsFiveStepsAndLeavesZAlone) {
    ShakeScale* shake = Make(true, 0);
    shake->Shake();
    const float expected[5][2] = {{1.2f, 0.8f}, {0.8f, 1.2f}, {1.1f, 0.9f}, {0.9f, 1.1f}, {1, 1}};
    for (int step = 0; step < 5; ++step) {
        Seconds(ShakeScale::kStepTime);
        SCOPED_TRACE("step " + std::to_string(step + 1));
        EXPECT_NEAR(Scale(shake).x, expected[step][0], 1e-3f);
        EXPECT_NEAR(Scale(shake).y, expected[step][1], 1e-3f);
        EXPECT_EQ(Scale(shake).z, 0.5f);
    }
}

TEST_F(ShakeScaleTest, HidesBehindTheCurtainAndPopsInAfterItsDelayOnceLifted) {
    ShakeScale* shake = Make(false, 0.3f);
    // Calling the event raises it directly, so the test needs neither a loader nor a real scene
    // change.
    SceneLoader::OnLoad();
    EXPECT_EQ(Scale(shake).x, 0.0f);
    EXPECT_EQ(Scale(shake).y, 0.0f);
    // Time alone must not bring the element back; only OnHide does.
    Seconds(1);
    EXPECT_EQ(Scale(shake).x, 0.0f);

    SceneLoader::OnHide();
    // 14 frames make 0.28 s, one frame short of the 0.3 s delay. The next 0.12 s reach 0.40 s,
    // inside the wobble, and the last 0.5 s leave it time to settle at 1.
    Seconds(0.28f);
    EXPECT_EQ(Scale(shake).x, 0.0f);  // still waiting out its delay
    Seconds(0.12f);
    EXPECT_GT(Scale(shake).x, 0.0f);  // on its way to the first step
    Seconds(0.5f);
    EXPECT_NEAR(Scale(shake).x, 1.0f, 1e-3f);
    EXPECT_NEAR(Scale(shake).y, 1.0f, 1e-3f);
}

TEST_F(ShakeScaleTest, WithEventsSwitchedOffOnlyDirectCallsMoveIt) {
    ShakeScale* shake = Make(true, 0);
    SceneLoader::OnLoad();
    SceneLoader::OnHide();
    Seconds(0.6f);
    EXPECT_EQ(Scale(shake), (engine::Vec3{1, 1, 0.5f}));
    shake->Hide();
    EXPECT_EQ(Scale(shake), (engine::Vec3{0, 0, 0.5f}));
    shake->ShakeObject();
    Seconds(0.6f);
    EXPECT_NEAR(Scale(shake).x, 1.0f, 1e-3f);
}

TEST_F(ShakeScaleTest, ADisabledElementNoLongerFollowsTheSceneChanges) {
    ShakeScale* shake = Make(false, 0);
    shake->SetEnabled(false);
    SceneLoader::OnLoad();
    // A handler still attached would have set the scale to 0, as OnLoad does for an enabled
    // element.
    EXPECT_EQ(Scale(shake).x, 1.0f);
    EXPECT_FALSE(SceneLoader::OnLoad.HasHandlers());
    EXPECT_FALSE(SceneLoader::OnHide.HasHandlers());
}

TEST_F(ShakeScaleTest, TheWobbleStandsStillWhileTheGameClockIsStopped) {
    ShakeScale* shake = Make(true, 0);
    shake->Hide();
    shake->Shake();
    // Two frames leave the wobble under way, so the stopped clock has a movement to freeze.
    Seconds(0.04f);
    const engine::Vec3 before = Scale(shake);
    engine.SetTimeScale(0);
    // The engine still steps 50 frames here; only the time scale of 0 holds the element, so the
    // scale must match exactly.
    Seconds(1);
    EXPECT_EQ(Scale(shake), before);
    engine.SetTimeScale(1);
    Seconds(0.6f);
    EXPECT_NEAR(Scale(shake).x, 1.0f, 1e-3f);
}

}  // namespace
