// The level screen the difficulty simulator plays on: the level scene's play
// components (the game manager, the board with its pools, the turn and time
// limits with their flying labels, the multiplier bar and the booster panel
// with its buttons and flying icons), wired the way the level scene wires
// them, without the pictures: no sprites, no canvases, no banners, no score
// bar, no windows. Tiles carry the game's Tile component and a collider, so
// that taps reach them through the engine's pointer and world raycaster, but
// no chip objects (the board then counts a removed tile's ones from its
// value, which is the same number).
//
// Every rule of play lives in those components, so the simulator plays the
// game itself; what is left out only draws. LevelBalanceTest plays one
// scripted level on this screen and on the level scene and compares.
#pragma once

namespace engine {
class Engine;
}

namespace LevelSim {

class SimScreen {
  public:
    static constexpr const char* kName = "levelsim";

    // Registers the screen as the scene kName.
    static void Register(engine::Engine& engine);
    // Builds the screen's objects in the current scene.
    static void Build();
};

}  // namespace LevelSim
