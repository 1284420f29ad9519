// The frame loop and failures: an exception from any lifecycle hook of a
// component (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy), a delayed call, a wait's condition or a service is told on
// stderr and the frame goes on, as a failing sequence already does. Escaping
// Step (or the call that made or destroyed the component), it would end the
// game, and skip the rest of the frame (the other components, the tweens, the
// deferred destruction); the object whose hook threw is freed all the same.
// The engine keeps what it caught, and one that ends with a failure nobody
// said to expect reports it: the test programs fail the test then.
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
    Sequence,
    Service
};

struct Thrower : Component {
    Where where;
    explicit Thrower(Where w) : where(w) {}

    static Task Waiting() {
        Wait failing = WaitUntil([]() -> bool { throw std::runtime_error("condition failed"); });
        co_await failing;
    }
    static Task Failing() {
        co_await NextFrame();
        throw std::runtime_error("sequence failed");
    }
    void Awake() override {
        if (where == Where::Sequence) StartCoroutine(Failing(), "failing");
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
        const char* told;  // what the engine keeps of it
    } places[] = {
        {Where::Awake, "Awake", "Awake of 'thrower' failed: awake failed"},
        {Where::OnEnable, "OnEnable", "OnEnable of 'thrower' failed: enable failed"},
        {Where::Start, "Start", "Start of 'thrower' failed: start failed"},
        {Where::Update, "Update", "Update of 'thrower' failed: update failed"},
        {Where::LateUpdate, "LateUpdate", "LateUpdate of 'thrower' failed: late update failed"},
        {Where::OnDisable, "OnDisable", "OnDisable of 'thrower' failed: disable failed"},
        {Where::OnDestroy, "OnDestroy", "OnDestroy of 'thrower' failed: destroy failed"},
        {Where::Invoke, "a delayed call", "a delayed call of 'fail' failed: call failed"},
        {Where::WaitCondition, "a wait condition", "a wait condition of 'waiting' failed: condition failed"},
        {Where::Sequence, "a sequence", "sequence 'failing' failed: sequence failed"},
        {Where::Service, "a service", "failed: service failed"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        Engine engine{EngineOptions{.virtualClock = true}};
        engine.ExpectFailure(place.told);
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

        ASSERT_FALSE(engine.CaughtFailures().empty()) << "the failure was not kept";
        EXPECT_EQ(engine.CaughtCount(), engine.CaughtFailures().size());
        for (const auto& failure : engine.CaughtFailures())
            EXPECT_NE(failure.find(place.told), std::string::npos) << failure;
        EXPECT_TRUE(engine.UnexpectedFailures().empty());
    }
}

std::vector<std::string>* g_reported = nullptr;

void Note(const std::vector<std::string>& unexpected) {
    for (const auto& failure : unexpected) g_reported->push_back(failure);
}

// An engine that ends with a caught failure nobody expected hands it to the
// failure report (which fails the running test in the test programs); one
// that was told to expect it, or caught nothing, reports nothing.
TEST(EngineFrameTest, AnEngineEndingWithAnUnexpectedFailureReportsIt) {
    std::vector<std::string> reported;
    g_reported = &reported;
    const Engine::FailureReport previous = Engine::SetFailureReport(Note);
    {
        Engine engine{EngineOptions{.virtualClock = true}};
        engine.ExpectFailure("call failed");
        SceneObject::Create("thrower")->AddComponent<Thrower>(Where::Invoke);
        SceneObject::Create("other")->AddComponent<Thrower>(Where::Update);
        engine.Step(0.1f);
        EXPECT_EQ(engine.CaughtFailures().size(), 2u);
        EXPECT_EQ(engine.UnexpectedFailures(),
                  (std::vector<std::string>{"Update of 'other' failed: update failed"}));
        EXPECT_TRUE(reported.empty()) << "reported before the engine ended";
    }
    {
        Engine quiet{EngineOptions{.virtualClock = true}};
        quiet.ExpectFailure("update failed");
        SceneObject::Create("expected")->AddComponent<Thrower>(Where::Update);
        // Every frame throws: all are counted, the first ones kept.
        testing::internal::CaptureStderr();
        for (size_t i = 0; i < Engine::kKeptFailures + 5; ++i) quiet.Step(0.1f);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(quiet.CaughtCount(), Engine::kKeptFailures + 5);
        EXPECT_EQ(quiet.CaughtFailures().size(), Engine::kKeptFailures);
    }
    {
        Engine calm{EngineOptions{.virtualClock = true}};
        calm.Step(0.1f);
    }
    Engine::SetFailureReport(previous);
    g_reported = nullptr;
    EXPECT_EQ(reported, (std::vector<std::string>{"Update of 'other' failed: update failed"}));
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
    engine.ExpectFailure("a piece is missing");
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
