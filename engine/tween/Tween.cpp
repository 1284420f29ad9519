// The tween handle: forwards to the shared core, and does nothing without one.
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The ease may change mid-run, because TweenCore::Goto evaluates it afresh on each move; the value
// can then jump at the next move.
Tween Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    // A nested tween is refused because TweenSequence::Place has already folded its delay into its
    // place on the time line and zeroed it.
    if (_core && !_core->started && !_core->parent) _core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    if (_core && !_core->started) _core->relative = relative;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Tween Tween::SetUpdate(UpdateType type) {
    if (_core) _core->updateType = type;
    return *this;
}

Tween Tween::SetTarget(const LifeToken& target) {
    return SetTargetToken(target);
}

Tween Tween::SetTarget(const SceneObject* target) {
    if (!target) return SetTargetToken({});
    SetTargetToken(target->Life());
    // This must follow SetTargetToken, which clears targetObject; TargetAlive uses the pointer to
    // notice a pending destruction before the token expires.
    if (_core) _core->targetObject = target;
    return *this;
}

Tween Tween::SetTarget(const Component* target) {
    if (!target) return SetTargetToken({});
    SetTargetToken(target->Life());
    if (_core) _core->targetObject = target->Object();
    return *this;
}

Tween Tween::SetTargetToken(std::weak_ptr<const int> token) {
    if (_core) {
        // Set even for an empty token, which counts as expired: passing a null target therefore
        // makes the next Advance of a playing tween kill it, rather than removing the target.
        _core->hasTarget = true;
        _core->target = std::move(token);
        _core->targetObject = nullptr;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (_core && !_core->started && !_core->parent) {
        // Any negative count becomes -1, so -5 repeats forever, while 0 becomes 1. Nested tweens
        // are refused since their sequence stored their span when they were placed.
        _core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _core->loopType = type;
    }
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (_core && !_core->parent) _core->autoKill = autoKill;
    return *this;
}

Tween Tween::OnStart(std::function<void()> f) {
    if (_core) _core->onStart = std::move(f);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> f) {
    if (_core) _core->onUpdate = std::move(f);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> f) {
    if (_core) _core->onComplete = std::move(f);
    return *this;
}

Tween Tween::OnKill(std::function<void()> f) {
    // Must be set before the kill: TweenCore::Kill returns early on a killed core, so a later
    // callback never runs.
    if (_core) _core->onKill = std::move(f);
    return *this;
}

void Tween::Play() const {
    if (_core) _core->Play();
}

void Tween::Pause() const {
    if (_core) _core->Pause();
}

void Tween::Rewind() const {
    if (_core) _core->Rewind();
}

void Tween::Restart() const {
    if (_core) _core->Restart();
}

void Tween::Complete() const {
    if (_core) _core->Complete();
}

void Tween::Kill(bool complete) const {
    // Inside a sequence the tween is still killed, but `complete` has no effect there.
    if (_core) _core->Kill(complete);
}

bool Tween::IsActive() const {
    return _core && !_core->killed;
}

bool Tween::IsPlaying() const {
    if (!_core || _core->killed || _core->complete) return false;
    // A tween inside a sequence plays while its sequence does.
    const TweenCore* top = _core.get();
    while (top->parent) top = top->parent;
    // Pause on the outermost sequence leaves its children's own flags alone, hence the test at the
    // top. A tween still waiting out its delay counts as playing.
    return !top->killed && top->playing && !top->complete;
}

bool Tween::IsComplete() const {
    return _core && _core->complete;
}

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0;
    return static_cast<float>(includeLoops ? _core->Span() : _core->duration);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!_core) return 0;
    if (includeLoops || _core->duration <= 0) return static_cast<float>(_core->position);
    // With duration 2 and position 5, two whole loops are taken off and 1 is left.
    double within = _core->position - std::floor(_core->position / _core->duration) * _core->duration;
    // A finished run sits on a loop boundary: three loops of 2 end at 6, which would wrap to 0
    // instead of 2.
    if (_core->complete) within = _core->duration;
    return static_cast<float>(within);
}

float Tween::Delay() const {
    return _core ? static_cast<float>(_core->delay) : 0.0f;
}

Wait Tween::WaitForCompletion() const {
    // A weak pointer keeps the wait from prolonging the tween's life; a freed core or an empty
    // handle fails the lock and ends the wait.
    std::weak_ptr<TweenCore> weak = _core;
    return Wait{[weak] {
        auto c = weak.lock();
        return !c || c->killed || c->complete;
    }};
}

Wait Tween::WaitForKill() const {
    std::weak_ptr<TweenCore> weak = _core;
    return Wait{[weak] {
        auto c = weak.lock();
        // Completion alone is not enough here: with auto-kill off, a completed tween keeps the
        // waiter suspended until it is killed or freed.
        return !c || c->killed;
    }};
}

}  // namespace engine
