// Timed sequences: running at once to the first wait, the two clocks, nested
// tasks, stopping, ownership by components, delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// These tests drive timed sequences (coroutines started through a component) on an engine whose
// clock moves only when a test steps it. Each test starts one or more tasks on a component, steps
// a known number of frames, then checks a log, flags or counters that the task bodies change. A
// shared count of live frame-local objects shows when coroutine frames are really destroyed, which
// the logs alone could not show. The later tests stop sequences from outside, from within, by an
// exception, and by destroying the starter or the component whose code is running.
struct Owner : Component {};

// Counts constructions and destructions of the frame-local objects below, so
// that the lifetime of coroutine frames is observable.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) = delete;
    ~Counted() { --alive; }
};

class Sequences : public ::testing::Test {
  protected:
    // Declared before the owner because members are initialised in declaration order, and the
    // owner's object is created with the engine already in place.
    Engine engine{EngineOptions{.virtualClock = true}};
    Owner* owner = SceneObject::Create("owner")->AddComponent<Owner>();
    std::vector<std::string> log;

    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWait) {
    // Kept in a named local because a coroutine lambda reads its captures through the closure
    // object, not from its own frame. A temporary would be gone by the time the task resumes.
    auto seq = [this]() -> Task {
        log.push_back("a");
        co_await NextFrame();
        log.push_back("b");
    };
    Coroutine c = owner->StartCoroutine(seq());
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_TRUE(c.IsRunning());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(Sequences, GameClockStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    int game = 0, real = 0;
    auto onGame = [&]() -> Task {
        co_await WaitForSeconds(0.25f);
        game = 1;
    };
    auto onReal = [&]() -> Task {
        co_await WaitForSecondsRealtime(0.25f);
        real = 1;
    };
    engine.SetTimeScale(0);
    owner->StartCoroutine(onGame());
    owner->StartCoroutine(onReal());
    // Two frames make 0.2 s, short of 0.25; the third reaches 0.3 and ends the real-time wait.
    Frames(2);
    EXPECT_EQ(real, 0);
    Frames(1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Frames(10);
    EXPECT_EQ(game, 0);
    engine.SetTimeScale(1);
    // The frames at scale zero added nothing to the game wait, so it needs its full three frames
    // from here.
    Frames(2);
    EXPECT_EQ(game, 0);
    Frames(1);
    EXPECT_EQ(game, 1);
}

TEST_F(Sequences, TimeScaleStretchesGameSeconds) {
    bool done = false;
    auto seq = [&]() -> Task {
        co_await WaitForSeconds(1.0f);
        done = true;
    };
    engine.SetTimeScale(0.5f);
    owner->StartCoroutine(seq());
    // At half speed a 0.1 s frame adds 0.05 game seconds: 19 frames give 0.95, the 20th gives 1.0.
    Frames(19);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, NestedTasksRunInlineAndAwaitAnotherSequence) {
    // The tag is taken by value so that it is copied into the coroutine frame; a reference to the
    // caller's temporary would dangle after the first wait.
    auto inner = [this](std::string tag) -> Task {
        log.push_back(tag + "1");
        co_await NextFrame();
        log.push_back(tag + "2");
    };
    Coroutine other = owner->StartCoroutine(inner("o"));
    auto outer = [&, this]() -> Task {
        co_await inner("i");  // inline
        log.push_back("after-inner");
        co_await other;  // already finished by now: still parks one frame
        log.push_back("after-other");
    };
    owner->StartCoroutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"o1", "i1"}));
    Frames(1);
    // "o2" comes before "i2" because the other sequence was started first.
    EXPECT_EQ(log, (std::vector<std::string>{"o1", "i1", "o2", "i2", "after-inner"}));
    Frames(1);
    EXPECT_EQ(log.back(), "after-other");
}

TEST_F(Sequences, ConditionWaitsAreCheckedOncePerFrame) {
    int polls = 0;
    bool flag = false, done = false;
    auto seq = [&]() -> Task {
        co_await WaitUntil([&] {
            ++polls;
            return flag;
        });
        done = true;
    };
    owner->StartCoroutine(seq());
    EXPECT_EQ(polls, 0);  // never checked in the frame it started
    Frames(3);
    EXPECT_EQ(polls, 3);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, StoppingDestroysTheWholeChainOfFrames) {
    auto inner = [&]() -> Task {
        Counted c;
        // Far longer than the test runs, so only the stop can end this frame.
        co_await WaitForSeconds(100);
    };
    auto outer = [&]() -> Task {
        Counted c;
        co_await inner();
        log.push_back("never");
    };
    Coroutine c = owner->StartCoroutine(outer());
    // One object in the outer frame and one in the inner, both parked at the same wait.
    EXPECT_EQ(Counted::alive, 2);
    owner->StopCoroutine(c);
    // Checked before any step: the stop destroys the frames at once, not on the next frame.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(c.IsRunning());
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Sequences, EndWithTheOwnerOrItsDeactivation) {
    auto forever = [&]() -> Task {
        Counted c;
        for (;;) co_await NextFrame();
    };
    Coroutine a = owner->StartCoroutine(forever());
    owner->Object()->SetActive(false);
    // Deactivation ends the sequence immediately, whereas the destruction below is given a frame
    // to take effect.
    EXPECT_FALSE(a.IsRunning());
    owner->Object()->SetActive(true);
    Coroutine b = owner->StartCoroutine(forever());
    SceneObject::Destroy(owner->Object());
    Frames(1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(engine.SequenceCount(), 0u);
}

// A component whose sequence another component starts (a pooled effect
// shown by the board): its frame uses its members on every step.
struct Effect : Component {
    int steps = 0;
    Task Show() {
        Counted c;
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
};

TEST_F(Sequences, EndWithTheComponentWhoseCodeTheyRunAsWellAsTheirStarter) {
    struct Case {
        const char* what;
        bool nested;        // the effect's task is awaited inside the starter's own task
        bool destroyOwner;  // else the effect goes
        bool wholeObject;   // destroyed with its object, else the component alone
    };
    const Case cases[] = {
        {"effect destroyed", false, false, false},
        {"effect's object destroyed", false, false, true},
        {"effect destroyed under a nested await", true, false, true},
        {"owner destroyed", false, true, true},
        {"owner destroyed under a nested await", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto* starter = SceneObject::Create("starter")->AddComponent<Owner>();
        auto* effect = SceneObject::Create("effect")->AddComponent<Effect>();
        // Refs rather than raw pointers, since the cleanup at the end of each case must tell which
        // objects still exist.
        const Ref<SceneObject> objects[] = {starter->Object(), effect->Object()};
        auto outer = [this](Effect* e) -> Task {
            co_await e->Show();
            log.push_back("after the effect");
        };
        // Either the starter runs the effect's task directly, or its own task awaits it; the
        // counted object lives in the effect's frame in both shapes.
        Coroutine run = starter->StartCoroutine(c.nested ? outer(effect) : effect->Show());
        Frames(2);
        EXPECT_EQ(effect->steps, 2);
        Ref<Effect> kept = effect;
        // The cast gives both branches a common type; the effect pointer then converts to the base
        // by itself.
        Component* gone = c.destroyOwner ? static_cast<Component*>(starter) : effect;
        if (c.wholeObject)
            SceneObject::Destroy(gone->Object());
        else
            gone->Destroy();
        Frames(1);  // freed at the end of this frame
        EXPECT_FALSE(run.IsRunning());
        EXPECT_EQ(Counted::alive, 0);
        Frames(2);  // a frame left running would step a freed effect here
        if (auto* e = kept.Get()) {
            // Two steps came before the destroy, and at most one more may happen in the frame that
            // ends with the freeing.
            EXPECT_LE(e->steps, 3);
        }
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(engine.SequenceCount(), 0u);
        // Destroying a component alone leaves its object behind, so whatever survived is removed
        // before the next case.
        for (const Ref<SceneObject>& o : objects)
            if (o) SceneObject::Destroy(o.Get());
        Frames(1);
    }
}

TEST_F(Sequences, ASequenceMayStopItselfAndErrorsAreContained) {
    Coroutine self;
    auto selfStop = [&]() -> Task {
        // This wait lets StartCoroutine return and fill in the handle, which the body then uses to
        // stop itself.
        co_await NextFrame();
        owner->StopCoroutine(self);
        log.push_back("still runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    };
    self = owner->StartCoroutine(selfStop(), "self-stopping");
    auto failing = [&]() -> Task {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    // The expected text is built from the name passed to StartCoroutine and the exception's
    // message, so it must change along with either.
    engine.ExpectFailure("sequence 'failing' failed: boom");
    Coroutine f = owner->StartCoroutine(failing(), "failing");
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"still runs to its next wait"});
    EXPECT_FALSE(f.IsRunning());
    EXPECT_EQ(engine.CaughtFailures(), std::vector<std::string>{"sequence 'failing' failed: boom"});
}

TEST_F(Sequences, DelayedCallsByNameWithCancel) {
    int a = 0, b = 0;
    owner->Invoke("a", 0.25f, [&] { ++a; });
    owner->Invoke("b", 0.25f, [&] { ++b; });
    EXPECT_TRUE(owner->IsInvoking("a"));
    // Both calls have the same delay, so a cancel that ignored the name would show up in the count
    // of the other.
    owner->CancelInvoke("b");
    Frames(2);
    EXPECT_EQ(a, 0);
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The call fires once, and its name is no longer pending afterwards.
    EXPECT_FALSE(owner->IsInvoking("a"));
}

}  // namespace
