// Single tweens on the virtual clock: end values, zero length, delays and
// start values, relative ends, the controls, loops, death with the target,
// the two clocks and phases, and callbacks that kill or make tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
  protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    float value = 0;
    int sets = 0;

    Tween FloatTo(float end, float duration) {
        return Tweens::ToFloat([this] { return value; },
                               [this](float v) {
                                   value = v;
                                   ++sets;
                               },
                               end, duration);
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(TweenTest, MovesLinearlyAndLandsExactlyOnTheEnd) {
    struct Case {
        float from, to, duration, step;
        int steps;
    };
    // The last steps of each case overshoot the end.
    const Case cases[] = {{0, 10, 1, 0.25f, 5}, {0.1f, 0.3f, 0.3f, 0.07f, 6}, {-3.7f, 11.3f, 0.5f, 0.3f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        value = c.from;
        int completed = 0;
        Tween t = FloatTo(c.to, c.duration).OnComplete([&] { ++completed; });
        engine.Step(c.step);
        EXPECT_NEAR(value, c.from + (c.to - c.from) * c.step / c.duration, 1e-4f);
        Steps(c.steps - 1, c.step);
        EXPECT_EQ(value, c.to);  // exact, not near
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_FALSE(t.IsActive());  // auto-killed
        int setsNow = sets;
        engine.Step(c.step);
        EXPECT_EQ(sets, setsNow);
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    value = 2;
    int completed = 0;
    Tween t = FloatTo(5, 0).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(value, 2);  // nothing happens before the first update
    engine.Step(0.016f);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    value = 0;
    int started = 0;
    Tween t = FloatTo(10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
    Steps(4, 0.1f);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(started, 0);
    value = 6;          // moved by someone else while the tween waits
    engine.Step(0.1f);  // the delay ends here, with no time left over
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(value, 6);
    Steps(5, 0.1f);
    EXPECT_NEAR(value, 8, 1e-4f);  // half way from 6 to 10
    Steps(5, 0.1f);
    EXPECT_EQ(value, 10);
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    auto* obj = SceneObject::Create("mover");
    obj->SetLocalPosition({2, 1, 0});
    Tweens::LocalMoveX(obj, 5, 0.5f).SetRelative().SetDelay(0.2f);
    Tweens::LocalMove(obj, {0, 3, 0}, 0.5f).SetRelative().SetDelay(1.0f);
    engine.Step(0.1f);
    obj->SetLocalPosition({4, 1, 0});  // before the x tween starts
    Steps(7, 0.1f);
    EXPECT_EQ(obj->LocalPosition().x, 9);
    Steps(8, 0.1f);
    EXPECT_EQ(obj->LocalPosition(), (Vec3{9, 4, 0}));
}

TEST_F(TweenTest, KillCompleteAndRewind) {
    struct Case {
        const char* name;
        std::function<void(const Tween&)> act;
        float value;
        bool active, complete, playing;
        int completes, kills;
    };
    const Case cases[] = {
        {"Kill", [](const Tween& t) { t.Kill(); }, 4, false, false, false, 0, 1},
        {"Kill(true)", [](const Tween& t) { t.Kill(true); }, 10, false, true, false, 1, 1},
        {"Complete", [](const Tween& t) { t.Complete(); }, 10, false, true, false, 1, 1},
        {"Rewind", [](const Tween& t) { t.Rewind(); }, 0, true, false, false, 0, 0},
        {"Pause", [](const Tween& t) { t.Pause(); }, 4, true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0, kills = 0;
        Tween t = FloatTo(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Steps(4, 0.1f);
        c.act(t);
        EXPECT_FLOAT_EQ(value, c.value);
        Steps(3, 0.1f);  // whatever happened holds
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(t.IsComplete(), c.complete);
        EXPECT_EQ(t.IsPlaying(), c.playing);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
    }
}

TEST_F(TweenTest, PlayGoesOnWhereItStoodAndRestartFromTheStart) {
    value = 0;
    Tween t = FloatTo(10, 1).SetDelay(0.2f);
    Steps(7, 0.1f);  // 0.2 s delay, then 0.5 s
    EXPECT_NEAR(value, 5, 1e-4f);
    t.Pause();
    Steps(5, 0.1f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
    t.Play();
    Steps(2, 0.1f);
    EXPECT_NEAR(value, 7, 1e-4f);

    t.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // the delay counts again after a rewind
    Steps(2, 0.1f);
    EXPECT_EQ(value, 0);
    Steps(3, 0.1f);
    EXPECT_NEAR(value, 3, 1e-4f);

    t.Restart();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsPlaying());
    Steps(12, 0.1f);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenCanBeRewoundAndRestarted) {
    value = 1;
    Tween t = FloatTo(3, 0.5f).SetAutoKill(false);
    Steps(6, 0.1f);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.Play();  // a completed tween does not play on
    EXPECT_FALSE(t.IsPlaying());
    t.Rewind();
    EXPECT_EQ(value, 1);  // the start read the first time is kept
    t.Restart();
    Steps(5, 0.1f);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each 0.25 s step of a 0.5 s tween from 0 to 1
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        value = 0;
        Tween t = FloatTo(1, 0.5f).SetLoops(c.loops, c.type);
        EXPECT_FLOAT_EQ(t.Duration(), 0.5f * c.loops);
        EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
        for (float e : c.expected) {
            engine.Step(0.25f);
            EXPECT_NEAR(value, e, 1e-5f);
        }
        EXPECT_FALSE(t.IsActive());
    }
    value = 0;
    Tween forever = FloatTo(1, 0.5f).SetLoops(-1);
    Steps(41, 0.25f);
    EXPECT_TRUE(forever.IsActive());
    forever.Complete();  // finishes the loop under way
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, DiesWithItsTarget) {
    auto* obj = SceneObject::Create("target");
    int kills = 0, completes = 0;
    Tween move = Tweens::LocalMoveX(obj, 10, 1).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Tween generic = FloatTo(10, 1).SetTarget(obj);
    auto* other = SceneObject::Create("other");
    Tween byRef = FloatTo(10, 1).SetTarget(Ref<SceneObject>(other));
    Steps(3, 0.1f);
    int setsBefore = sets;
    SceneObject::Destroy(obj);
    Steps(3, 0.1f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    // Not even in the frame whose end frees the object: only the tween on the
    // living target still writes.
    EXPECT_EQ(sets - setsBefore, 3);
    EXPECT_TRUE(byRef.IsActive());
}

TEST_F(TweenTest, UnscaledTweensMoveWhileTheGameClockStands) {
    float scaled = 0, unscaled = 0;
    Tweens::ToFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
    Tween u = Tweens::ToFloat([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1).SetUnscaled();
    engine.SetTimeScale(0);
    Steps(5, 0.1f);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    engine.SetTimeScale(2);
    Steps(2, 0.1f);
    EXPECT_NEAR(scaled, 0.4f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.7f, 1e-5f);
}

// Reads the two tweened values from its own hooks, to see which phase moves them.
struct PhaseProbe : Component {
    float* normal = nullptr;
    float* late = nullptr;
    std::vector<std::string> log;
    void Update() override { log.push_back("U " + std::to_string(*normal) + " " + std::to_string(*late)); }
    void LateUpdate() override {
        log.push_back("L " + std::to_string(*normal) + " " + std::to_string(*late));
    }
};

TEST_F(TweenTest, NormalTweensMoveBeforeLateUpdateAndLateOnesAfter) {
    float normal = 0, late = 0;
    auto* probe = SceneObject::Create("probe")->AddComponent<PhaseProbe>();
    probe->normal = &normal;
    probe->late = &late;
    Tweens::ToFloat([&] { return normal; }, [&](float v) { normal = v; }, 1, 1);
    Tweens::ToFloat([&] { return late; }, [&](float v) { late = v; }, 1, 1).SetUpdate(UpdateType::Late);
    engine.Step(0.25f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"U 0.000000 0.000000", "L 0.250000 0.000000"}));
    probe->log.clear();
    engine.SetTimeScale(0);  // a late tween on the game clock stands still too
    engine.Step(0.25f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"U 0.250000 0.250000", "L 0.250000 0.250000"}));
    EXPECT_EQ(late, 0.25f);
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenAndMakeNewOnes) {
    value = 0;
    Tween self;
    self = FloatTo(10, 1).OnUpdate([&] {
        if (value >= 2.5f) self.Kill();
    });
    Steps(5, 0.1f);
    EXPECT_NEAR(value, 3, 1e-4f);
    EXPECT_FALSE(self.IsActive());

    // A tween made during an update first moves in the next one.
    float second = 0;
    Tween made;
    FloatTo(0, 0.1f).OnComplete([&] {
        made = Tweens::ToFloat([&] { return second; }, [&](float v) { second = v; }, 1, 1);
        made.Kill();  // and may be killed at once, before it ever moved
        made = Tweens::ToFloat([&] { return second; }, [&](float v) { second = v; }, 1, 1);
    });
    engine.Step(0.1f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(second, 0);
    engine.Step(0.1f);
    EXPECT_NEAR(second, 0.1f, 1e-5f);

    // KillAll from inside a callback, and a callback that holds its own handle.
    Tween a = FloatTo(1, 1);
    a.OnUpdate([a] {
        (void)a;
        TweenManager::Current().KillAll();
    });
    engine.Step(0.1f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(made.IsActive());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, InertHandleIsSafe) {
    Tween none;
    none.SetEase(Ease::OutBounce).SetDelay(1).OnComplete([] { FAIL(); });
    none.Play();
    none.Complete();
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0);
    EXPECT_FALSE(Tweens::LocalMove(nullptr, {1, 1, 1}, 1).IsActive());
}

// A component that runs a sequence and waits on tweens from a timed sequence.
struct Waiter : Component {
    std::vector<std::string> log;
    Tween inner;
    TweenSequence sequence;
    Task Run() {
        sequence = TweenSequence::Create();
        inner = Tweens::LocalMoveX(Object(), 1, 0.3f);
        sequence.Append(inner).AppendInterval(0.2f).Append(Tweens::LocalMoveY(Object(), 1, 0.3f));
        co_await inner.WaitForCompletion();
        log.push_back("inner at " + std::to_string(Engine::Current().GameTime()));
        co_await sequence.WaitForCompletion();
        log.push_back("sequence at " + std::to_string(Engine::Current().GameTime()));
        Tween killed = Tweens::LocalMoveX(Object(), 5, 10);
        Invoke("kill", 0.25f, [killed] { killed.Kill(); });
        co_await killed.WaitForCompletion();
        log.push_back("killed at " + std::to_string(Engine::Current().GameTime()));
        co_await Tween().WaitForCompletion();
        log.push_back("inert at " + std::to_string(Engine::Current().GameTime()));
    }
    void Start() override { StartCoroutine(Run(), "waiter"); }
};

TEST_F(TweenTest, WaitForCompletionInsideASequenceStartedFromAComponent) {
    auto* obj = SceneObject::Create("waiter");
    auto* w = obj->AddComponent<Waiter>();
    Steps(20, 0.1f);
    // Started in frame 1's update, so the tweens move from that frame's tween
    // phase; a wait resumes in the sequence phase of the frame after.
    EXPECT_EQ(w->log, (std::vector<std::string>{"inner at 0.400000", "sequence at 0.900000",
                                                "killed at 1.200000", "inert at 1.300000"}));
    EXPECT_EQ(obj->LocalPosition().y, 1);
}

}  // namespace
