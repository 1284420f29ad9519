// Component lifecycle order, deferred destruction and checked references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Creates another object from its Update and destroys a third one.
struct Spawner : Component {
    SceneObject* victim = nullptr;
    void Update() override {
        if (!victim) return;
        auto* o = SceneObject::Create("child");
        o->AddComponent<Probe>("new");
        SceneObject::Destroy(victim);
        victim = nullptr;
    }
};

// Moves another object under a new parent when it is enabled.
struct Mover : Component {
    SceneObject* moved = nullptr;
    SceneObject* to = nullptr;
    void OnEnable() override {
        if (moved) moved->SetParent(to, false);
    }
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    Engine engine{EngineOptions{.virtualClock = true}};
};

TEST_F(Lifecycle, OrderOfHooksOverAnObjectsLife) {
    auto* o = SceneObject::Create("a");
    o->AddComponent<Probe>("p");
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    g_log.clear();
    o->SetActive(false);
    engine.Step(0.1f);
    o->SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
    g_log.clear();
    SceneObject::Destroy(o);
    EXPECT_EQ(g_log, std::vector<std::string>{});  // deferred
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    auto* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto* child = SceneObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    SceneObject::Destroy(parent);
    engine.Step(0.1f);
    // Destroyed before its first Update ran: no Start, and the child goes too.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

// Moving an object between two active parents leaves its components as
// they are; one moved by a hook of an activation that had not reached it yet
// still wakes, under its new parent.
TEST_F(Lifecycle, AnObjectMovedBetweenActiveParentsKeepsItsStateOrWakesIfItWasAboutTo) {
    auto* home = SceneObject::Create("home");
    auto* away = SceneObject::Create("away");
    auto* a = SceneObject::Create("a", home);
    a->AddComponent<Probe>("a");
    g_log.clear();
    a->SetParent(away, false);
    a->SetParent(home, true);
    EXPECT_TRUE(g_log.empty());

    auto* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto* first = SceneObject::Create("first", parent);
    auto* second = SceneObject::Create("second", parent);
    second->AddComponent<Probe>("second");
    auto* mover = first->AddComponent<Mover>();
    mover->moved = second;
    mover->to = away;
    parent->SetActive(true);
    EXPECT_EQ(second->Parent(), away);
    EXPECT_EQ(g_log, (std::vector<std::string>{"second.Awake", "second.OnEnable"}));
    EXPECT_TRUE(second->GetComponent<Probe>()->IsActiveAndEnabled());
}

TEST_F(Lifecycle, NeverActiveComponentGetsNoDestroyHook) {
    auto* o = SceneObject::Create("a");
    o->SetActive(false);
    o->AddComponent<Probe>("p");
    SceneObject::Destroy(o);
    engine.Step(0.1f);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Lifecycle, ObjectsMadeOrDestroyedDuringAFrame) {
    auto* spawner = SceneObject::Create("spawner")->AddComponent<Spawner>();
    auto* victim = SceneObject::Create("victim");
    victim->AddComponent<Probe>("v");
    spawner->victim = victim;
    Ref<SceneObject> ref = victim;
    g_log.clear();
    engine.Step(0.1f);
    // The victim is marked at once and no longer updates; its hooks run at the
    // end of the frame. The new object awoke at once but first updates next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Awake", "new.OnEnable", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref);
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(Lifecycle, CheckedReferencesToComponentsAndObjects) {
    auto* o = SceneObject::Create("a");
    Ref<Probe> p = o->AddComponent<Probe>("p");
    Ref<SceneObject> r = o;
    EXPECT_TRUE(p);
    p->Destroy();
    EXPECT_TRUE(p);  // still there until the end of the frame
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    engine.Step(0.1f);
    EXPECT_FALSE(p);
    EXPECT_TRUE(r);
    SceneObject::Destroy(o);
    engine.Step(0.1f);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
}

TEST_F(Lifecycle, TransformsAndChildOrder) {
    auto* root = SceneObject::Create("root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalScale({2, 2, 1});
    root->SetLocalEulerAngles({0, 0, 90});
    auto* a = SceneObject::Create("a", root);
    auto* b = SceneObject::Create("b", root);
    a->SetLocalPosition({1, 0, 0});
    Vec3 w = a->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    Vec3 back = root->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(1), a);
    a->SetParent(nullptr, true);
    EXPECT_NEAR(a->Position().y, 2, 1e-4);
    EXPECT_EQ(root->ChildCount(), 1);
}

TEST_F(Lifecycle, FindByTagSkipsInactive) {
    auto* a = SceneObject::Create("a");
    a->SetTag("CanvasEffect");
    EXPECT_EQ(SceneObject::FindWithTag("CanvasEffect"), a);
    a->SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("CanvasEffect"), nullptr);
}

}  // namespace

// ---- the per-frame walk ----

namespace {

struct Plain : Component {};
struct StartOnly : Component {
    void Start() override { g_log.push_back("start"); }
};
struct LateOnly : Component {
    std::string id;
    explicit LateOnly(std::string i) : id(std::move(i)) {}
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
};
struct Ticker : Component {
    std::string id;
    explicit Ticker(std::string i) : id(std::move(i)) {}
    void Update() override { g_log.push_back(id); }
};

}  // namespace

// Components without a per-frame hook leave the walk, and so the idle cost of
// a frame does not grow with them; those with one keep their hooks, in the
// order the objects were made, whatever order the components joined in.
TEST_F(Lifecycle, OnlyComponentsWithPerFrameHooksAreWalked) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    b->AddComponent<Ticker>("b");
    for (int i = 0; i < 200; ++i) {
        auto* o = SceneObject::Create("plain", b);
        o->AddComponent<Plain>();
        o->AddComponent<StartOnly>();
    }
    a->AddComponent<LateOnly>("a");
    a->AddComponent<Ticker>("a");
    engine.Step(0.1f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "start"), 200);
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "a.LateUpdate"}));
    EXPECT_EQ(engine.FrameComponentCount(), 3u);

    // Made later, a component of a known class still gets its Start once,
    // and a re-enabled one its Update again.
    auto* late = SceneObject::Create("late");
    late->AddComponent<StartOnly>();
    late->AddComponent<Plain>();
    EXPECT_EQ(engine.FrameComponentCount(), 4u);
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "start", "a.LateUpdate"}));
    EXPECT_EQ(engine.FrameComponentCount(), 3u);
    late->SetActive(false);
    late->SetActive(true);
    b->GetComponent<Ticker>()->SetEnabled(false);
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "a.LateUpdate"}));
    b->GetComponent<Ticker>()->SetEnabled(true);
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "a.LateUpdate"}));
}
