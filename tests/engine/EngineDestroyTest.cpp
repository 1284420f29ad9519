// Destruction and what a dying component leaves behind: a sequence or a
// delayed call begun from its own OnDisable or OnDestroy (a fade-out, a
// clean-up "a moment later") must end with it. Left running, it would be
// resumed after the component's memory is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

enum class Hook { OnDisable, OnDestroy };
enum class Kind { Sequence, Invoke };

// Starts a sequence or a delayed call from one of its dying hooks; either
// reports to a counter that outlives the component.
struct Leaver : Component {
    Hook hook;
    Kind kind;
    std::shared_ptr<int> runs;
    Leaver(Hook h, Kind k, std::shared_ptr<int> r) : hook(h), kind(k), runs(std::move(r)) {}

    // The counter is a parameter, kept in the frame: the test itself must not
    // reach through a freed component.
    static Task Later(std::shared_ptr<int> counter) {
        Wait next = NextFrame();
        co_await next;
        ++*counter;
    }
    void Leave() {
        if (kind == Kind::Sequence)
            StartCoroutine(Later(runs), "leave");
        else
            Invoke("leave", 0.05f, [runs = runs] { ++*runs; });
    }
    void OnDisable() override {
        if (hook == Hook::OnDisable) Leave();
    }
    void OnDestroy() override {
        if (hook == Hook::OnDestroy) Leave();
    }
};

void DestroyScene(Engine& engine, SceneObject*, Leaver*) {
    engine.LoadScene("empty");
}
void DestroyObject(Engine&, SceneObject* object, Leaver*) {
    SceneObject::Destroy(object);
}
void DestroyComponent(Engine&, SceneObject*, Leaver* leaver) {
    leaver->Destroy();
}

TEST(EngineDestroyTest, SequencesAndCallsBegunWhileDyingEndWithTheComponent) {
    struct Way {
        const char* name;
        void (*destroy)(Engine&, SceneObject*, Leaver*);
    };
    const Way ways[] = {{"object", DestroyObject}, {"component", DestroyComponent}, {"scene", DestroyScene}};
    for (const Way& way : ways) {
        for (Hook hook : {Hook::OnDisable, Hook::OnDestroy}) {
            for (Kind kind : {Kind::Sequence, Kind::Invoke}) {
                SCOPED_TRACE(std::string(way.name) + (hook == Hook::OnDisable ? " OnDisable" : " OnDestroy") +
                             (kind == Kind::Sequence ? " sequence" : " invoke"));
                Engine engine{EngineOptions{.virtualClock = true}};
                engine.RegisterScene("empty", [] {});
                auto runs = std::make_shared<int>(0);
                SceneObject* object = SceneObject::Create("leaver");
                Leaver* leaver = object->AddComponent<Leaver>(hook, kind, runs);
                engine.Step(0.1f);

                way.destroy(engine, object, leaver);
                for (int i = 0; i < 4; ++i) engine.Step(0.1f);
                EXPECT_EQ(*runs, 0) << "ran after its component was destroyed";
                EXPECT_EQ(engine.SequenceCount(), 0u);
            }
        }
    }
}

// A child taken out of a subtree that is being destroyed (a pool handing out
// one of its copies in the same frame) is destroyed all the same, not left
// behind as an object that no frame updates and nothing ever frees.
TEST(EngineDestroyTest, AChildMovedOutOfADoomedSubtreeIsStillDestroyed) {
    Engine engine{EngineOptions{.virtualClock = true}};
    SceneObject* home = SceneObject::Create("home");
    SceneObject* doomed = SceneObject::Create("doomed");
    SceneObject* child = SceneObject::Create("child", doomed);
    Ref<SceneObject> childRef = child;
    SceneObject::Destroy(doomed);
    child->SetParent(home);
    engine.Step(0.1f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(home->ChildCount(), 0);
    EXPECT_EQ(engine.Objects().size(), 1u);
}

// A sequence's scope guard runs when the engine shuts down; one that begins
// another sequence (a last fade, a farewell) must not upset the engine's walk
// over its list, and the new one is ended with the rest.
struct Farewell {
    std::shared_ptr<int> ended;
    bool again;
    ~Farewell();
};

Task Lingering(std::shared_ptr<int> ended, bool again) {
    Farewell guard{std::move(ended), again};
    Wait never = WaitUntil([] { return false; });
    co_await never;
}

Farewell::~Farewell() {
    // Counted only while the engine still exists: a frame left over to the
    // destruction of its members would end after everything it may refer to.
    if (Engine::TryCurrent()) ++*ended;
    if (again) Engine::Current().StartSequence(Lingering(ended, false), nullptr, "farewell");
}

TEST(EngineDestroyTest, ASequenceBegunWhileTheEngineShutsDownIsEndedToo) {
    auto ended = std::make_shared<int>(0);
    {
        Engine engine{EngineOptions{.virtualClock = true}};
        for (int i = 0; i < 4; ++i) engine.StartSequence(Lingering(ended, true), nullptr, "lingering");
        engine.Step(0.1f);
        EXPECT_EQ(*ended, 0);
    }
    EXPECT_EQ(*ended, 8);
}

}  // namespace
