// The analytics logger's start-up as a fixture needs it over: the event
// manager is made and the frames its start-up takes pass. On the virtual
// clock the client's check keeps to the engine's frames, so the start-up ends
// at the same frame in every run: the first frame starts the logger, the
// second asks for the check (done at the end of that frame's sequences), the
// third ends the logger's wait. No fixture waits for a thread.
#pragma once

#include "game/managers/EventManager.h"
#include "game/services/logger/AnalyticsLogger.h"

namespace App::Testing {

inline constexpr int kAnalyticsStartFrames = 3;

// `frame` advances the engine by one frame; the logger is returned for the
// fixture to check that it is active.
template <class Frame>
Services::Logger::AnalyticsLogger& StartAnalytics(Frame&& frame) {
    auto& logger =
        dynamic_cast<Services::Logger::AnalyticsLogger&>(Managers::EventManager::Instance().Logger());
    for (int i = 0; i < kAnalyticsStartFrames; ++i) frame();
    return logger;
}

}  // namespace App::Testing
