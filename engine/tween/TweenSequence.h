// A tween sequence: a tween made of other tweens and callbacks laid out on one
// time line, and itself a tween (it has a delay, loops, an easing of the whole,
// a clock and callbacks, and can be paused, killed, completed and awaited).
// Not to be confused with a timed sequence, the coroutine of
// engine/core/Coroutine.h.
//
//   auto s = TweenSequence::Create();
//   s.Append(Tweens::MoveX(obj, 3, 0.8f));
//   s.Join(Tweens::MoveY(obj, 2, 0.8f).SetEase(Ease::OutQuint));
//   s.AppendInterval(0.2f).AppendCallback([] { ... });
//
// A tween added to a sequence is driven by it alone: its own clock, auto-kill
// and controls no longer apply (only Kill, which makes the sequence skip it).
// A nested tween's delay moves its place on the time line; forever-looping
// nested tweens run once. Nested tweens read their start values when the time
// line reaches them, so a tween appended after another on the same property
// starts where the first one ended. Tweens and callbacks may only be added
// before the sequence first moves, and a tween only before it has moved.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence : public Tween {
  public:
    TweenSequence() = default;
    // A new, empty sequence, started (like every tween) on the next update.
    static TweenSequence Create();

    // At the end of the time line.
    TweenSequence& Append(const Tween& tween);
    // At the start of the last tween appended, joined or inserted.
    TweenSequence& Join(const Tween& tween);
    // At `at` seconds from the start of the time line.
    TweenSequence& Insert(float at, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    // Moves everything already on the time line later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float at, std::function<void()> callback);

    // The chaining setters of Tween, returning the sequence.
    TweenSequence SetEase(Ease ease) { return Wrap(Tween::SetEase(ease)); }
    TweenSequence SetDelay(float seconds) { return Wrap(Tween::SetDelay(seconds)); }
    TweenSequence SetUnscaled(bool unscaled = true) { return Wrap(Tween::SetUnscaled(unscaled)); }
    TweenSequence SetUpdate(UpdateType type) { return Wrap(Tween::SetUpdate(type)); }
    template <class T>
    TweenSequence SetTarget(const T& target) {
        return Wrap(Tween::SetTarget(target));
    }
    TweenSequence SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Wrap(Tween::SetLoops(loops, type));
    }
    TweenSequence SetAutoKill(bool autoKill) { return Wrap(Tween::SetAutoKill(autoKill)); }
    TweenSequence OnStart(std::function<void()> f) { return Wrap(Tween::OnStart(std::move(f))); }
    TweenSequence OnUpdate(std::function<void()> f) { return Wrap(Tween::OnUpdate(std::move(f))); }
    TweenSequence OnComplete(std::function<void()> f) { return Wrap(Tween::OnComplete(std::move(f))); }
    TweenSequence OnKill(std::function<void()> f) { return Wrap(Tween::OnKill(std::move(f))); }

  private:
    explicit TweenSequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
    static TweenSequence Wrap(const Tween& t) { return TweenSequence(t.Core()); }
    TweenSequence& Place(double at, const Tween& tween);
    TweenSequence& PlaceCallback(double at, std::function<void()> callback);
};

}  // namespace engine
