// Sequences on the virtual clock: the time line of append, join, insert,
// intervals and callbacks; start values read when the time line reaches a
// tween; easing of the whole; the controls; loops; nested targets; and the
// errors for tweens that cannot be added.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
  protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    float a = 0, b = 0;
    std::vector<std::string> log;

    Tween To(float& v, float end, float duration) {
        return Tweens::ToFloat([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksLayOutTheTimeLine) {
    // 0.0-1.0 a: 0 -> 1;  0.0-0.5 b: 0 -> 1 (joined);  1.0-1.5 pause;
    // 1.5 callback;  1.5-2.0 a: 1 -> 3;  2.0 callback.
    TweenSequence s = TweenSequence::Create();
    s.Append(To(a, 1, 1)).Join(To(b, 1, 0.5f)).AppendInterval(0.5f);
    s.AppendCallback([&] { log.push_back("mid"); }).Append(To(a, 3, 0.5f)).AppendCallback([&] {
        log.push_back("end");
    });
    s.OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    struct Check {
        int steps;
        float a, b;
        std::vector<std::string> log;
    };
    const Check checks[] = {
        {1, 0.25f, 0.5f, {}},
        {1, 0.5f, 1.0f, {}},
        {2, 1.0f, 1.0f, {}},
        {1, 1.0f, 1.0f, {}},  // 1.25: the pause
        {1, 1.0f, 1.0f, {"mid"}},
        {1, 2.0f, 1.0f, {"mid"}},  // the second tween starts from 1, where the first ended
        {1, 3.0f, 1.0f, {"mid", "end", "complete"}},
        {2, 3.0f, 1.0f, {"mid", "end", "complete"}},
    };
    float time = 0;
    for (const Check& c : checks) {
        Steps(c.steps, 0.25f);
        time += c.steps * 0.25f;
        SCOPED_TRACE(time);
        EXPECT_NEAR(a, c.a, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
        EXPECT_EQ(log, c.log);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPrependAndNestedDelays) {
    TweenSequence s = TweenSequence::Create();
    s.Insert(0.5f, To(a, 1, 0.5f));
    s.Append(To(b, 1, 0.5f).SetDelay(0.25f));  // appended at 1.0, moves from 1.25
    s.PrependInterval(0.25f);                  // everything a quarter later
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Steps(3, 0.25f);  // 0.75
    EXPECT_EQ(a, 0);
    Steps(2, 0.25f);  // 1.25
    EXPECT_NEAR(a, 1, 1e-5f);
    Steps(1, 0.25f);  // 1.5: b is still in its delay
    EXPECT_EQ(b, 0);
    Steps(2, 0.25f);  // 2.0
    EXPECT_NEAR(b, 1, 1e-5f);
}

TEST_F(SequenceTest, OneBigStepRunsTheTimeLineInOrder) {
    // Both tweens write the same value; the later one must start from the end
    // of the earlier one even when one frame covers them both.
    TweenSequence s = TweenSequence::Create();
    s.Append(To(a, 5, 0.2f)).AppendCallback([&] { log.push_back(std::to_string(a)); });
    s.Append(To(a, 1, 0.2f).SetRelative());
    engine.Step(1.0f / 3.0f);  // the longest step the engine takes
    engine.Step(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"5.000000"}));
    EXPECT_EQ(a, 6);
}

TEST_F(SequenceTest, EasedAsAWhole) {
    TweenSequence s = TweenSequence::Create();
    s.Append(To(a, 1, 1)).SetEase(Ease::InQuad);
    Steps(2, 0.25f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    Steps(2, 0.25f);
    EXPECT_EQ(a, 1);
}

TEST_F(SequenceTest, KillCompleteAndRewindReachTheNestedTweens) {
    int innerCompletes = 0, innerKills = 0, calls = 0;
    auto make = [&] {
        a = 0;
        b = 0;
        Tween inner = To(b, 2, 0.5f).OnComplete([&] { ++innerCompletes; }).OnKill([&] { ++innerKills; });
        TweenSequence s = TweenSequence::Create();
        s.Append(To(a, 1, 0.5f)).Append(inner).AppendCallback([&] { ++calls; });
        return std::pair{s, inner};
    };

    auto [s1, inner1] = make();
    Steps(3, 0.25f);
    EXPECT_NEAR(b, 1, 1e-5f);
    s1.Kill();
    Steps(2, 0.25f);
    EXPECT_NEAR(b, 1, 1e-5f);
    EXPECT_FALSE(inner1.IsActive());
    EXPECT_EQ(innerKills, 1);
    EXPECT_EQ(innerCompletes, 0);

    auto [s2, inner2] = make();
    engine.Step(0.25f);
    s2.Complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(innerCompletes, 1);
    EXPECT_FALSE(s2.IsActive());

    auto [s3, inner3] = make();
    s3.SetAutoKill(false);
    Steps(3, 0.25f);
    a = 7;  // the sequence writes only what its tweens own
    s3.Rewind();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(inner3.IsActive());
    EXPECT_FALSE(s3.IsPlaying());
    s3.Play();
    Steps(4, 0.25f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(s3.IsComplete());
    EXPECT_TRUE(s3.IsActive());

    // A nested tween is driven by its sequence alone.
    auto [s4, inner4] = make();
    inner4.Complete();
    inner4.Pause();
    Steps(3, 0.25f);
    EXPECT_NEAR(b, 1, 1e-5f);
    EXPECT_TRUE(inner4.IsPlaying());
    s4.Pause();
    EXPECT_FALSE(inner4.IsPlaying());
}

TEST_F(SequenceTest, LoopsReplayTheTimeLineAndItsCallbacks) {
    int calls = 0;
    TweenSequence s = TweenSequence::Create();
    s.Append(To(a, 1, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3);
    Steps(2, 0.25f);
    EXPECT_EQ(calls, 1);
    engine.Step(0.25f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);  // from the start again
    Steps(3, 0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweenOfADeadTargetIsSkipped) {
    auto* obj = SceneObject::Create("dies");
    auto* other = SceneObject::Create("lives");
    TweenSequence s = TweenSequence::Create();
    s.Append(Tweens::LocalMoveX(obj, 1, 0.5f)).Join(Tweens::LocalMoveX(other, 1, 0.5f));
    engine.Step(0.25f);
    SceneObject::Destroy(obj);
    Steps(2, 0.25f);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(other->LocalPosition().x, 1);
}

TEST_F(SequenceTest, WhatCannotBeAdded) {
    TweenSequence s = TweenSequence::Create();
    Tween t = To(a, 1, 1);
    s.Append(t);
    TweenSequence other = TweenSequence::Create();
    EXPECT_THROW(other.Append(t), std::invalid_argument);  // already nested
    EXPECT_THROW(s.Append(s), std::invalid_argument);
    EXPECT_THROW(s.Append(Tween()), std::invalid_argument);
    Tween killed = To(a, 1, 1);
    killed.Kill();
    EXPECT_THROW(s.Append(killed), std::invalid_argument);
    other.Append(s);
    // s is nested now: nothing more goes into it (adding its parent would make a loop).
    EXPECT_THROW(s.Append(other), std::logic_error);
    EXPECT_THROW(s.AppendCallback([] {}), std::logic_error);

    TweenSequence started = TweenSequence::Create();
    started.Append(To(b, 1, 1));
    Tween running = To(b, 2, 1);
    engine.Step(0.1f);
    EXPECT_THROW(started.Append(To(b, 1, 1)), std::logic_error);
    EXPECT_THROW(started.AppendInterval(1), std::logic_error);
    TweenSequence fresh = TweenSequence::Create();
    EXPECT_THROW(fresh.Append(running), std::invalid_argument);
}

}  // namespace
