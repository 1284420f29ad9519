// The desktop frame loop: frames back to back, or paced to 60 a second.
#include "app/FrameLoop.h"

#include <chrono>
#include <thread>

namespace App {

void RunFrames(const std::function<bool()>& frame, bool paced) {
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::microseconds(16667);
    auto nextFrame = Clock::now();
    while (frame()) {
        if (!paced) continue;
        nextFrame += frameLength;
        auto now = Clock::now();
        if (nextFrame > now)
            std::this_thread::sleep_until(nextFrame);
        else
            nextFrame = now;
    }
}

}  // namespace App
