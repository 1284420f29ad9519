// The frame loop and failures: an exception from any lifecycle hook of a
// component (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy), a delayed call, a wait's condition or a service is told on
// stderr and the frame goes on, as a failing sequence already does. Escaping
// Step (or the call that made or destroyed the component), it would end the
// game, and skip the rest of the frame (the other components, the tweens, the
// deferred destruction); the object whose hook threw is freed all the same.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

enum class Where {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    Invoke,
    WaitCondition,
    Service
};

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
        if (where == Where::Awake) throw std::runtime_error("awake failed");
    }
    void OnEnable() override {
        if (where == Where::OnEnable) throw std::runtime_error("enable failed");
    }
    void OnDisable() override {
        if (where == Where::OnDisable) throw std::runtime_error("disable failed");
    }
    void OnDestroy() override {
        if (where == Where::OnDestroy) throw std::runtime_error("destroy failed");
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
    const struct {
        Where where;
        const char* name;
    } places[] = {{Where::Awake, "Awake"},
                  {Where::OnEnable, "OnEnable"},
                  {Where::Start, "Start"},
                  {Where::Update, "Update"},
                  {Where::LateUpdate, "LateUpdate"},
                  {Where::OnDisable, "OnDisable"},
                  {Where::OnDestroy, "OnDestroy"},
                  {Where::Invoke, "a delayed call"},
                  {Where::WaitCondition, "a wait condition"},
                  {Where::Service, "a service"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        Engine engine{EngineOptions{.virtualClock = true}};
        if (place.where == Where::Service) engine.Get<FailingService>();
        auto updates = std::make_shared<int>(0);
        SceneObject::Create("counter")->AddComponent<Counter>(updates);
        Thrower* thrower = nullptr;
        EXPECT_NO_THROW(thrower = SceneObject::Create("thrower")->AddComponent<Thrower>(place.where));
        Ref<Thrower> throwerRef = thrower;
        SceneObject* doomed = SceneObject::Create("doomed");
        Ref<SceneObject> doomedRef = doomed;
        SceneObject::Destroy(doomed);

        for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(engine.Step(0.1f));
        EXPECT_EQ(*updates, 3) << "the other components missed updates";
        EXPECT_FALSE(doomedRef) << "the deferred destruction was skipped";

        // Put away and back, then destroyed: the hooks that threw leave the
        // object freed all the same.
        EXPECT_NO_THROW(thrower->Object()->SetActive(false));
        EXPECT_NO_THROW(thrower->Object()->SetActive(true));
        EXPECT_NO_THROW(SceneObject::Destroy(thrower->Object()));
        for (int i = 0; i < 2; ++i) EXPECT_NO_THROW(engine.Step(0.1f));
        EXPECT_EQ(*updates, 5);
        EXPECT_FALSE(throwerRef) << "the object whose hook threw was not freed";
    }
}

TEST(EngineFrameTest, AScenesBuilderThatThrowsFailsItsLoadNotTheGame) {
    // The player is put back in the scene they came from, built afresh, and
    // nothing of the half-built scene is left.
    Engine engine{EngineOptions{.virtualClock = true}};
    int built = 0;
    engine.RegisterScene("menu", [&] {
        SceneObject::Create("menu");
        ++built;
    });
    engine.RegisterScene("broken", [] {
        SceneObject::Create("half built");
        throw std::runtime_error("a piece is missing");
    });
    engine.LoadScene("menu");
    SceneObject* kept = SceneObject::Create("kept");
    kept->DontDestroyOnLoad();
    auto load = engine.LoadSceneAsync("broken");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(engine.Step(0.1f));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(load->error.find("a piece is missing"), std::string::npos) << load->error;
    EXPECT_NE(said.find("'menu' was built again"), std::string::npos) << said;
    EXPECT_EQ(engine.CurrentSceneName(), "menu");
    EXPECT_EQ(built, 2);
    std::vector<std::string> names;
    for (auto& o : engine.Objects()) names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "menu"}));
}

}  // namespace
