// Timing of one tween: delay, loops, completion and the controls.
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Frame steps are floats; a sum of them may fall a hair short of a round end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool TweenCore::TargetAlive() const {
    if (!hasTarget) return true;
    if (target.expired()) return false;
    return !targetObject || !targetObject->DestroyPending();
}

double TweenCore::Span() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

void TweenCore::Advance(double dt) {
    if (killed || !playing || complete) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (dt < 0) dt = 0;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeEpsilon) return;
        dt = delayElapsed > delay ? delayElapsed - delay : 0;
        delayElapsed = delay;
    }
    Goto(position + dt, true);
    if (complete && autoKill && !killed) Kill(false);
}

void TweenCore::Goto(double t, bool callbacks, bool toStart) {
    if (killed) return;
    if (!started) {
        started = true;
        Startup();
        if (killed) return;
        if (callbacks) Call(onStart);
        if (killed) return;
    }
    const bool finite = !Infinite();
    const double span = Span();
    if (t < 0) t = 0;
    if (finite && t >= span - kTimeEpsilon) t = span;
    position = t;

    int loop = 0;
    double frac;
    if (duration <= 0) {
        loop = finite ? loops - 1 : 0;
        frac = toStart ? 0 : 1;
    } else {
        double whole = std::floor(t / duration);
        double within = t - whole * duration;
        loop = static_cast<int>(whole);
        if (finite && loop >= loops) {
            loop = loops - 1;
            within = duration;
        }
        frac = within / duration;
    }
    if (loopType == LoopType::Yoyo && loop % 2 == 1) frac = 1 - frac;
    Apply(EaseEval(ease, static_cast<float>(frac)), loop);
    if (killed) return;
    if (callbacks) Call(onUpdate);
    if (killed) return;

    bool done = finite && t >= span && !toStart;
    if (done && !complete) {
        complete = true;
        if (callbacks) Call(onComplete);
    } else if (!done) {
        complete = false;
    }
}

void TweenCore::Play() {
    if (killed || parent || complete) return;
    playing = true;
}

void TweenCore::Pause() {
    if (killed || parent) return;
    playing = false;
}

// The controls below move the tween at once, through its setter; a target
// that is gone (no frame has advanced the tween since, say it was paused)
// ends the tween instead, as a frame would have.
bool TweenCore::KilledWithTarget() {
    if (TargetAlive()) return false;
    Kill(false);
    return true;
}

void TweenCore::Rewind() {
    if (killed || parent || KilledWithTarget()) return;
    if (started) Goto(0, false, true);
    position = 0;
    delayElapsed = 0;
    complete = false;
    playing = false;
    OnRewound();
}

void TweenCore::Restart() {
    if (killed || parent) return;
    Rewind();
    playing = true;
}

void TweenCore::Complete() {
    if (killed || parent || KilledWithTarget()) return;
    if (!complete) {
        delayElapsed = delay;
        if (Infinite()) {
            // Forever-looping: finish the loop under way and stop there.
            loops = duration > 0 ? static_cast<int>(std::floor(position / duration)) + 1 : 1;
        }
        Goto(Span(), true);
        if (killed) return;
    }
    if (autoKill) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && !parent) {
        bool keep = autoKill;
        autoKill = false;  // so that Complete leaves the kill to us
        Complete();
        autoKill = keep;
        if (killed) return;
    }
    killed = true;
    playing = false;
    Call(onKill);
}

void TweenCore::Release() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

}  // namespace engine
