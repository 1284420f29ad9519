// What the engine ends on a component's behalf: clock holds and event
// subscriptions end when their owner is disabled or destroyed, overlapping
// holds keep the clock stopped until the last one ends, and a new engine
// starts with every event empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {

Event<void(int)> OnPing;

struct Listener : Component {
    std::vector<int>* heard = nullptr;
    void OnEnable() override { Listen(OnPing, &Listener::Heard); }
    void Heard(int n) { heard->push_back(n); }
};

struct Holder : Component {
    ClockHold hold;
    void Take() { hold = HoldClock("holder"); }
};

class Ownership : public ::testing::Test {
  protected:
    Engine engine{EngineOptions{.virtualClock = true}};

    // Game seconds that pass over one frame of 0.1 s.
    float GameStep() {
        float before = engine.GameTime();
        engine.Step(0.1f);
        return engine.GameTime() - before;
    }
};

TEST_F(Ownership, OverlappingHoldsStopTheClockUntilTheLastEnds) {
    ClockHold a = engine.HoldClock("a");
    ClockHold b = engine.HoldClock("b");
    EXPECT_EQ(engine.ClockHolders(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GameStep(), 0.0f);
    a.Release();
    a.Release();  // twice is once
    EXPECT_EQ(GameStep(), 0.0f);
    b = ClockHold();  // assigned over: ended
    EXPECT_FLOAT_EQ(GameStep(), 0.1f);
    {
        ClockHold scoped = engine.HoldClock("scope");
        EXPECT_EQ(engine.TimeScale(), 0.0f);
    }
    EXPECT_EQ(engine.TimeScale(), 1.0f);
}

TEST_F(Ownership, AComponentsHoldEndsWhenItIsDisabledOrDestroyed) {
    struct Case {
        const char* what;
        void (*end)(Holder*);
    };
    const Case cases[] = {
        {"object deactivated", [](Holder* h) { h->Object()->SetActive(false); }},
        {"component disabled", [](Holder* h) { h->SetEnabled(false); }},
        {"object destroyed", [](Holder* h) { SceneObject::Destroy(h->Object()); }},
        {"hold moved out and the component destroyed",
         [](Holder* h) {
             static ClockHold kept;
             kept = std::move(h->hold);
             h->Destroy();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* h = SceneObject::Create("h")->AddComponent<Holder>();
        h->Take();
        engine.Step(0.1f);
        EXPECT_EQ(engine.TimeScale(), 0.0f);
        c.end(h);
        engine.Step(0.1f);
        EXPECT_EQ(engine.TimeScale(), 1.0f) << ::testing::PrintToString(engine.ClockHolders());
    }
}

TEST_F(Ownership, ASubscriptionEndsWithItsListenersEnabledPeriod) {
    std::vector<int> heard;
    auto* l = SceneObject::Create("l")->AddComponent<Listener>();
    l->heard = &heard;
    l->SetEnabled(false);
    l->SetEnabled(true);  // listening again, once
    OnPing(1);
    l->Object()->SetActive(false);
    OnPing(2);
    l->Object()->SetActive(true);
    OnPing(3);
    SceneObject::Destroy(l->Object());
    engine.Step(0.1f);  // freed
    OnPing(4);          // would reach freed memory without the subscription's end
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    EXPECT_EQ(OnPing.Count(), 0u);
}

TEST(OwnershipEvents, ASubscriptionMayOutliveItsEventAndItsEngine) {
    Subscription s;
    {
        InstanceEvent<void()> local;
        s = local.Subscribe([] {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    s.Reset();  // no event to reach: nothing happens

    int stray = 0;
    {
        Engine first{EngineOptions{.virtualClock = true}};
        s = OnPing.Subscribe([&](int) { ++stray; });  // outlives its engine
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    Engine second{EngineOptions{.virtualClock = true}};
    OnPing(1);
    EXPECT_EQ(stray, 0);
    s.Reset();  // its engine's list went with it: nothing happens
}

}  // namespace
