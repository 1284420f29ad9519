// The engine the simulator plays on: a virtual clock, no window and a
// renderer that draws nothing (the camera still knows the screen's size, so
// that taps find the tiles), a data folder of its own (on a memory file
// system when there is one) removed at the end, the simulator's screen and
// the game's scenes registered. One exists at a time, like every engine.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace LevelSim {

class SimEngine {
  public:
    SimEngine();
    ~SimEngine();
    SimEngine(const SimEngine&) = delete;
    SimEngine& operator=(const SimEngine&) = delete;

    engine::Engine& engine() { return *_engine; }

    // The longest frame the simulator steps: a search is skipped over in
    // frames of up to this many seconds.
    static constexpr float kLongestFrame = 2.0f;

  private:
    std::filesystem::path _dataDir;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace LevelSim
