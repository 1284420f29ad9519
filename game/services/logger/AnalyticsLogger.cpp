// Start-up and event forwarding of the analytics logger.
#include "game/services/logger/AnalyticsLogger.h"

#include <cstdio>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"

namespace App::Services::Logger {

engine::Task AnalyticsLogger::Init() {
    // The check starts in a later frame, so a scene's first frame is not held up.
    co_await engine::NextFrame();
    auto check = engine::Engine::Current().Get<engine::Analytics>().CheckDependencies();
    auto active = _isActive;
    auto done = check.ContinueWith([active](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            active->store(true);
        } else {
            std::fprintf(stderr, "analytics: not available (%s); events of this run are not recorded\n",
                         engine::ToString(status));
        }
    });
    // A named awaiter: GCC 12 destroys the captures of a temporary awaited
    // in place twice.
    engine::Wait finished = engine::WaitUntil([done] { return done.IsCompleted(); });
    co_await finished;
}

void AnalyticsLogger::LogEvent(const std::string& name) {
    if (_isActive->load()) engine::Engine::Current().Get<engine::Analytics>().LogEvent(name);
}

void AnalyticsLogger::LogEvent(const std::string& name, const std::string& param, int value) {
    if (_isActive->load())
        engine::Engine::Current().Get<engine::Analytics>().LogEvent(name, param,
                                                                    static_cast<std::int64_t>(value));
}

void AnalyticsLogger::LogEvent(const std::string& name, const std::string& param, const std::string& value) {
    if (_isActive->load()) engine::Engine::Current().Get<engine::Analytics>().LogEvent(name, param, value);
}

}  // namespace App::Services::Logger
