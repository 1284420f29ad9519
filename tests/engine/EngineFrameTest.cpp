// The frame loop and failures: an exception from a component's Start, Update
// or LateUpdate, a delayed call, a wait's condition or a service is told on
// stderr and the frame goes on, as a failing sequence already does. Escaping
// Step, it would end the game, and skip the rest of the frame (the other
// components, the tweens, the deferred destruction).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

enum class Where { Start, Update, LateUpdate, Invoke, WaitCondition, Service };

struct Thrower : Component {
    Where where;
    explicit Thrower(Where w) : where(w) {}

    static Task Waiting() {
        Wait failing = WaitUntil([]() -> bool { throw std::runtime_error("condition failed"); });
        co_await failing;
    }
    void Awake() override {
        if (where == Where::Invoke) Invoke("fail", 0, [] { throw std::runtime_error("call failed"); });
        if (where == Where::WaitCondition) StartCoroutine(Waiting(), "waiting");
    }
    void Start() override {
        if (where == Where::Start) throw std::runtime_error("start failed");
    }
    void Update() override {
        if (where == Where::Update) throw std::runtime_error("update failed");
    }
    void LateUpdate() override {
        if (where == Where::LateUpdate) throw std::runtime_error("late update failed");
    }
};

struct Counter : Component {
    std::shared_ptr<int> updates;
    explicit Counter(std::shared_ptr<int> u) : updates(std::move(u)) {}
    void Update() override { ++*updates; }
};

struct FailingService : Service {
    void OnPhase(Phase phase) override {
        if (phase == Phase::Update) throw std::runtime_error("service failed");
    }
};

TEST(EngineFrameTest, AFailureIsContainedAndTheFrameGoesOn) {
    const Where places[] = {Where::Start,  Where::Update,        Where::LateUpdate,
                            Where::Invoke, Where::WaitCondition, Where::Service};
    for (Where where : places) {
        SCOPED_TRACE(static_cast<int>(where));
        Engine engine{EngineOptions{.virtualClock = true}};
        if (where == Where::Service) engine.Get<FailingService>();
        SceneObject::Create("thrower")->AddComponent<Thrower>(where);
        auto updates = std::make_shared<int>(0);
        SceneObject::Create("counter")->AddComponent<Counter>(updates);
        SceneObject* doomed = SceneObject::Create("doomed");
        Ref<SceneObject> doomedRef = doomed;
        SceneObject::Destroy(doomed);

        for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(engine.Step(0.1f));
        EXPECT_EQ(*updates, 3) << "the other components missed updates";
        EXPECT_FALSE(doomedRef) << "the deferred destruction was skipped";
    }
}

TEST(EngineFrameTest, AScenesBuilderThatThrowsFailsItsLoadNotTheGame) {
    Engine engine{EngineOptions{.virtualClock = true}};
    engine.RegisterScene("broken", [] {
        SceneObject::Create("half built");
        throw std::runtime_error("a piece is missing");
    });
    auto load = engine.LoadSceneAsync("broken");
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(engine.Step(0.1f));
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(load->error.find("a piece is missing"), std::string::npos) << load->error;
}

}  // namespace
