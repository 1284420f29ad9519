// The handle of an asynchronous start-up check: it completes once, with a
// status, on a worker thread. A continuation attached with `ContinueWith`
// runs with the status on the thread that completed the check (or at once, on
// the caller's thread, when the check has already completed), and yields a
// new check that completes, with the same status, after the continuation has
// run. Main-thread code polls `IsCompleted()` once per frame (for example in a
// `WaitUntil`) instead of blocking.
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

    bool IsCompleted() const;
    // The status; waits for completion when it is not known yet.
    DependencyStatus Result() const;
    void Wait() const;

    DependencyCheck ContinueWith(std::function<void(DependencyStatus)> then) const;

    // Completes the check and runs its continuations on the calling thread.
    // Only the first call counts.
    void Complete(DependencyStatus status) const;

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable done;
        std::optional<DependencyStatus> status;
        std::vector<std::function<void(DependencyStatus)>> continuations;
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
