// Small helpers for timed sequences.
#pragma once

#include "engine/core/Coroutine.h"

namespace App {

class Utility {
  public:
    // Waits `delay` seconds of real time, whatever the time scale: checks once
    // per frame, starting at once, and finishes at the first check at which the
    // time has come. A delay of 0 or less finishes without waiting a frame.
    static engine::Task WaitForRealTime(float delay);
};

}  // namespace App
