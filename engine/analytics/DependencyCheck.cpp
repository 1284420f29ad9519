// Completion and continuations of a start-up check. Continuations run outside
// the lock, so one may itself attach further continuations or read the check.
#include "engine/analytics/DependencyCheck.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace engine {

namespace {
// A throwing continuation is reported and swallowed here, so the loop in `Complete` still reaches
// the ones after it and a step made by `ContinueWith` still completes its follow-up check.
void RunGuarded(const std::function<void(DependencyStatus)>& f, DependencyStatus s) {
    try {
        f(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "analytics: a start-up continuation failed: %s\n", e.what());
    } catch (...) {
        std::fputs("analytics: a start-up continuation failed\n", stderr);
    }
}
}  // namespace

DependencyCheck::DependencyCheck() : _state(std::make_shared<State>()) {}

DependencyCheck DependencyCheck::Deferred(std::function<DependencyStatus()> work) {
    DependencyCheck check;
    // No lock is needed yet: the state was just made and no other thread holds a handle to it.
    check._state->deferred = std::move(work);
    return check;
}

void DependencyCheck::RunDeferred() const {
    std::function<DependencyStatus()> work;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->status) return;
        // Taking the work under the lock lets one caller have it. A second caller finds it empty
        // and returns, possibly before the status is known.
        work = std::exchange(_state->deferred, nullptr);
    }
    if (!work) return;
    // This value stands if the work throws, so the check still completes and waiting threads wake.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    try {
        status = work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "analytics: the start-up check failed: %s\n", e.what());
    } catch (...) {
        std::fputs("analytics: the start-up check failed\n", stderr);
    }
    Complete(status);
}

bool DependencyCheck::IsCompleted() const {
    std::lock_guard lock(_state->mutex);
    return _state->status.has_value();
}

DependencyStatus DependencyCheck::Result() const {
    RunDeferred();
    std::unique_lock lock(_state->mutex);
    // Needed even after `RunDeferred`, since another thread may have taken the work and still be
    // running it.
    _state->done.wait(lock, [this] { return _state->status.has_value(); });
    return *_state->status;
}

void DependencyCheck::Wait() const {
    (void)Result();
}

void DependencyCheck::Complete(DependencyStatus status) const {
    std::vector<std::function<void(DependencyStatus)>> pending;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->status) return;
        _state->status = status;
        // The status is set and the list emptied under one lock. A continuation attached earlier
        // is in `pending`; a later one sees the status and runs itself, so none is lost or run
        // twice.
        pending.swap(_state->continuations);
    }
    _state->done.notify_all();
    for (auto& f : pending) RunGuarded(f, status);
}

DependencyCheck DependencyCheck::ContinueWith(std::function<void(DependencyStatus)> then) const {
    DependencyCheck next;
    // The step holds a copy of `next`, which shares its state with the handle returned below. An
    // empty `then` just passes the status on.
    auto step = [then = std::move(then), next](DependencyStatus s) {
        if (then) RunGuarded(then, s);
        next.Complete(s);
    };
    std::optional<DependencyStatus> known;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->status)
            known = _state->status;
        else
            _state->continuations.push_back(step);
    }
    if (known) step(*known);
    return next;
}

}  // namespace engine
