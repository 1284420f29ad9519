// Static multicast events and scene loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

using ChangedAction = void(int);

// Tests fill it as an aggregate, {&log, "a", &ev}, so the first three fields must keep their
// order. The log and the event are borrowed and have to outlive it; the subscription is its own.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    InstanceEvent<ChangedAction>* ev;
    bool removeSelf = false;
    Listener* removeOther = nullptr;
    Subscription heard;
    void Listen() { heard = ev->Subscribe(this, &Listener::Handle); }
    void Handle(int v) {
        log->push_back(id + std::to_string(v));
        // Logging comes first, so the entry stands even though the handler is ended while the
        // event is still calling it.
        if (removeSelf) heard.Reset();
        if (removeOther) removeOther->heard.Reset();
    }
};

// The first raise ends a and c and leaves only b. On the second raise b resets c's subscription
// again, which must do no harm.
TEST(Events, HandlersRunInOrderAndMayRemoveThemselvesOrOthers) {
    InstanceEvent<ChangedAction> ev;
    std::vector<std::string> log;
    Listener a{&log, "a", &ev}, b{&log, "b", &ev}, c{&log, "c", &ev};
    a.removeSelf = true;
    b.removeOther = &c;  // c has not run yet: it is skipped
    a.Listen();
    b.Listen();
    c.Listen();
    ev(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    ev(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Events, HandlersAddedDuringARaiseRunNextTime) {
    InstanceEvent<void()> ev;
    int late = 0;
    Subscription inner;
    Subscription outer = ev.Subscribe([&] {
        // The Active check matters on the second raise: subscribing again would assign over inner
        // and end the handler before its turn, leaving late at 0.
        if (!inner.Active()) inner = ev.Subscribe([&] { ++late; });
    });
    ev();
    EXPECT_EQ(late, 0);
    ev();
    EXPECT_EQ(late, 1);
}

TEST(Events, SameMethodOfTwoObjectsEndsPerSubscription) {
    InstanceEvent<ChangedAction> ev;
    std::vector<std::string> log;
    Listener a{&log, "a", &ev}, b{&log, "b", &ev};
    a.Listen();
    b.Listen();
    // Both listeners subscribed the same method, so only the subscription tells them apart; b must
    // still hear the 7.
    a.heard = Subscription();  // assigned over: ended
    ev(7);
    EXPECT_EQ(log, std::vector<std::string>{"b7"});
}

struct Keeper : Component {};

TEST(Scenes, LoadOverFramesKeepsPersistentObjects) {
    Engine engine{EngineOptions{.virtualClock = true}};
    int built = 0;
    engine.RegisterScene("one", [&] {
        SceneObject::Create("in-one");
        ++built;
    });
    engine.RegisterScene("two", [&] {
        SceneObject::Create("in-two");
        ++built;
    });
    engine.LoadScene("one");
    auto* keeper = SceneObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    // The front object is "in-one", made by the builder before the keeper, so one reference
    // follows an object that stays and the other one that goes.
    Ref<SceneObject> kept = keeper, old = engine.Objects().front().get();
    auto load = engine.LoadSceneAsync("two");
    EXPECT_FALSE(load->isDone);
    engine.Step(0.1f);
    EXPECT_FALSE(load->isDone);
    engine.Step(0.1f);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.CurrentSceneName(), "two");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(old);
    EXPECT_EQ(built, 2);
}

TEST(Scenes, ALoadSwitchesWorldTapsBackOn) {
    Engine engine{EngineOptions{.virtualClock = true}};
    engine.RegisterScene("next", [] {});
    auto& input = engine.Get<Input>();
    input.raycasterEnabled = false;  // as a board does while it resolves a pair
    engine.LoadScene("next");
    EXPECT_TRUE(input.raycasterEnabled);
}

TEST(Scenes, UnknownNameIsAClearErrorAndTheSceneStays) {
    Engine engine{EngineOptions{.virtualClock = true}};
    engine.RegisterScene("one", [] { SceneObject::Create("in-one"); });
    engine.LoadScene("one");
    auto load = engine.LoadSceneAsync("nowhere");
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(load->error.find("nowhere"), std::string::npos);
    // Two steps are what a valid load takes in the test above, so a load wrongly begun would show
    // by now.
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(engine.CurrentSceneName(), "one");
    EXPECT_EQ(engine.Objects().size(), 1u);
    EXPECT_THROW(engine.LoadScene("nowhere"), std::invalid_argument);
}

}  // namespace

namespace {

TEST(Events, AThrowingHandlerLeavesTheEventUsable) {
    engine::InstanceEvent<void()> ev;
    int calls = 0;
    Subscription bad = ev.Subscribe([] { throw std::runtime_error("refused"); });
    Subscription good = ev.Subscribe([&] { ++calls; });
    // The exception reaches the raiser and cuts that raise short: good is not called, which is why
    // calls is 1, not 2, after the second raise.
    EXPECT_THROW(ev(), std::runtime_error);
    bad.Reset();
    EXPECT_EQ(ev.Count(), 1u);
    ev();
    EXPECT_EQ(calls, 1);
}

}  // namespace
