// The game's logger over the engine's analytics client. It starts the client
// (a dependency check that completes on a worker thread, or on the engine's
// frames when the clock is virtual) and forwards events
// only once the check has answered "available"; events before that, or for a
// whole run when the client is not available, are dropped: nothing is queued,
// retried or kept.
//
// The active flag is written once, by the check's continuation (on the worker
// thread in a windowed run), and read on the main thread, so it is atomic; it is shared with the
// continuation so that a logger destroyed before the check ends is never
// written to.
#pragma once

#include <atomic>
#include <memory>

#include "game/services/logger/ILogger.h"

namespace App::Services::Logger {

class AnalyticsLogger : public ILogger {
  public:
    engine::Task Init() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& param, int value) override;
    void LogEvent(const std::string& name, const std::string& param, const std::string& value) override;

    bool IsActive() const { return _isActive->load(); }

  private:
    std::shared_ptr<std::atomic<bool>> _isActive = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace App::Services::Logger
