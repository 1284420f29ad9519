// The real-time wait.
#include "game/component/common/Utility.h"

#include "engine/core/Engine.h"

namespace App {

engine::Task Utility::WaitForRealTime(float delay) {
    const double end = engine::Time::realtimeSinceStartup() + delay;
    // Frame steps are floats; a sum of them may fall a hair short of a round end.
    auto reached = [end] { return engine::Time::realtimeSinceStartup() >= end - 1e-7; };
    while (!reached()) co_await engine::NextFrame();
}

}  // namespace App
