// The analytics event dispatcher: one per run, its logger started once.
#include "game/managers/EventManager.h"

#include <cstdio>
#include <exception>

#include "game/services/logger/AnalyticsLogger.h"

namespace App::Managers {

EventManager& EventManager::Instance() {
    return _instance.GetOrMake("EventManager");
}

void EventManager::Awake() {
    // Made before the claim, so `Logger()` has an object to dereference even on an instance whose
    // claim fails.
    _logger = std::make_unique<Services::Logger::AnalyticsLogger>();
    if (!_instance.Claim(this)) return;
    if (!Object()->Parent()) Object()->DontDestroyOnLoad();
}

void EventManager::Start() {
    // A duplicate that lost the claim fails this test, so `Init` is not run for a second logger.
    if (_instance.Get() == this) StartCoroutine(StartLogger(), "EventManager.StartLogger");
}

engine::Task EventManager::StartLogger() {
    // A std::exception from `Init` ends here as one stderr line; `_logger` stays set, so
    // `Logger()` still returns a valid reference.
    try {
        co_await _logger->Init();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "analytics: start-up failed: %s\n", e.what());
    }
}

}  // namespace App::Managers
