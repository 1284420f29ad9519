// A handle to a running tween: cheap to copy, every copy refers to the same
// tween. A default-constructed handle refers to nothing: it answers IsActive()
// false and ignores every call.
//
//   auto t = Tweens::LocalMove(obj, {0, 100, 0}, 0.5f).SetEase(Ease::OutBounce).SetUnscaled();
//   co_await t.WaitForCompletion();
//
// Tweens are made by the functions in Tweens.h and start by themselves on the
// next tween update. Setters return the handle, so they chain. A tween is killed
// when it completes (unless SetAutoKill(false)), when Kill is called, or when
// its target dies; a killed tween is inactive for good.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenCore;
class SceneObject;
class Component;

// The frame phase in which a tween is advanced. Unscaled tweens are always
// advanced in the late phase.
enum class UpdateType { Normal, Late };

// How a looping tween starts its next loop: from the start again, or backwards.
enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // Settings. Delay, relative and the clock matter only before the tween starts.
    Tween SetEase(Ease ease);
    Tween SetDelay(float seconds);
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true);
    // Unscaled: the tween runs on real time, in the late phase, and moves while
    // the game clock stands still.
    Tween SetUnscaled(bool unscaled = true);
    // The phase of a tween on the game clock: with the other tweens, or late
    // (after LateUpdate).
    Tween SetUpdate(UpdateType type);
    // The tween is killed (and its setter no longer called) once the target is
    // gone. A scene object or component target counts as gone from the moment
    // it is marked for destruction, not only once it is freed at the frame's end.
    Tween SetTarget(const LifeToken& target);
    Tween SetTarget(const SceneObject* target);
    Tween SetTarget(const Component* target);
    template <class T>
    Tween SetTarget(const Ref<T>& target) {
        if (T* p = target.Get()) return SetTarget(p);
        return SetTargetToken({});
    }
    // Number of runs; -1 repeats forever. 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // With false the tween stays alive after completing, so it can be rewound or restarted.
    Tween SetAutoKill(bool autoKill);

    // Callbacks. OnStart runs when the start values are read, OnUpdate after
    // every change, OnComplete when the end is reached, OnKill when killed.
    Tween OnStart(std::function<void()> f);
    Tween OnUpdate(std::function<void()> f);
    Tween OnComplete(std::function<void()> f);
    Tween OnKill(std::function<void()> f);

    // Controls.
    void Play() const;
    void Pause() const;
    // Back to the start value, paused.
    void Rewind() const;
    // Back to the start (delay included) and playing.
    void Restart() const;
    // Jumps to the end value, calls OnComplete, and (with auto-kill) kills.
    void Complete() const;
    void Kill(bool complete = false) const;

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds, delay excluded; with loops unless asked otherwise (infinite when forever).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;

    // co_await tween.WaitForCompletion(): goes on once the tween has completed
    // or been killed (at once, on the next frame, for an inert handle).
    Wait WaitForCompletion() const;
    // Goes on once the tween has been killed (including by auto-kill).
    Wait WaitForKill() const;

    const std::shared_ptr<TweenCore>& Core() const { return _core; }
    bool operator==(const Tween& o) const { return _core == o._core; }

  protected:
    Tween SetTargetToken(std::weak_ptr<const int> token);
    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
