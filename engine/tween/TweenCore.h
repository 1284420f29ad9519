// The shared state of one tween, behind every `Tween` handle that refers to it.
//
// A core knows its timing (delay, duration, loops, easing), its clock (game or
// real time, normal or late phase), its optional target whose death kills it,
// its callbacks, and where it stands. Subclasses say what a tween changes:
// `Startup` reads the start values when the tween first moves (after its delay,
// so a tween always starts from where its target stands then), and `Apply`
// writes the value for an eased progress. A core is advanced by the tween
// manager, or, once it is part of a sequence, by that sequence alone.
//
// Times are kept in double so that many small frame steps add up exactly
// enough to land on the end of a tween.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class SceneObject;

class TweenCore {
  public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    double duration = 0;
    double delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    UpdateType updateType = UpdateType::Normal;
    bool autoKill = true;
    bool hasTarget = false;
    std::weak_ptr<const int> target;
    const SceneObject* targetObject = nullptr;  // valid while `target` lives
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    double delayElapsed = 0;
    double position = 0;  // time since the start, delay excluded, loops included
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    TweenCore* parent = nullptr;  // the sequence that drives this tween, if any

    bool Infinite() const { return loops < 0; }
    bool TargetAlive() const;
    // Length of the whole run, delay excluded: duration times loops.
    double Span() const;
    // Late-phase tweens and unscaled tweens are advanced in the late tween phase.
    bool AdvancesLate() const { return updateType == UpdateType::Late || unscaled; }

    // One step of the tween's own clock, as the manager gives it.
    void Advance(double dt);
    // Moves to time `t` (delay excluded) and applies the value there. The first
    // move reads the start values. With `toStart`, a zero-length tween shows its
    // start value rather than its end (rewinding).
    void Goto(double t, bool callbacks, bool toStart = false);

    // The controls behind the handle. Tweens inside a sequence ignore all but Kill.
    void Play();
    void Pause();
    void Rewind();
    void Restart();
    void Complete();
    virtual void Kill(bool complete);

    // Drops the callbacks (and, for a sequence, its children), breaking the
    // cycles that a callback holding its own handle would make. Called by the
    // manager once a killed tween has left its lists.
    virtual void Release();

  protected:
    virtual void Startup() = 0;
    // `eased` is the eased progress within loop number `loop`.
    virtual void Apply(float eased, int loop) = 0;
    // After a rewind: forget per-run state (a sequence re-arms its callbacks).
    virtual void OnRewound() {}
    // Kills the tween when its target is gone; true if it did.
    bool KilledWithTarget();

    // Calls a callback through a copy, so that it may replace or drop itself.
    static void Call(const std::function<void()>& f) {
        if (!f) return;
        auto copy = f;
        copy();
    }
};

}  // namespace engine
