// The handle of an asynchronous start-up check: it completes once, with a
// status, on a worker thread. A continuation attached with `ContinueWith`
// runs with the status on the thread that completed the check (or at once, on
// the caller's thread, when the check has already completed), and yields a
// new check that completes, with the same status, after the continuation has
// run. Main-thread code polls `IsCompleted()` once per frame (for example in a
// `WaitUntil`) instead of blocking.
//
// A deferred check carries its work instead of being done by a worker: its
// owner runs it at a moment of its choosing (`RunDeferred`, the engine's frame
// on a virtual clock), or a caller of `Result()` runs it, since waiting for a
// frame the waiting thread itself would have to run could never end. Either
// way the work runs once.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/analytics/DependencyStatus.h"

namespace engine {

class DependencyCheck {
  public:
    DependencyCheck();  // a check that has not completed yet
    // A check that completes with what `work` returns once someone runs it.
    static DependencyCheck Deferred(std::function<DependencyStatus()> work);

    bool IsCompleted() const;
    // The status; waits for completion when it is not known yet.
    DependencyStatus Result() const;
    void Wait() const;

    DependencyCheck ContinueWith(std::function<void(DependencyStatus)> then) const;

    // Completes the check and runs its continuations on the calling thread.
    // Only the first call counts.
    void Complete(DependencyStatus status) const;
    // Does the work of a deferred check and completes it; nothing for any other
    // check, or once the work has been taken.
    void RunDeferred() const;

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable done;
        std::optional<DependencyStatus> status;
        std::vector<std::function<void(DependencyStatus)>> continuations;
        std::function<DependencyStatus()> deferred;
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
