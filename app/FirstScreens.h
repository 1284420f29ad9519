// The first screens of the game as pictures: what a run without a display
// does instead of playing. It starts the game in its start scene on the
// engine's fixed headless step, waits for each screen a player meets first
// (the loading screen, the main menu and each of its windows and pop-ups,
// then the screen the play button leads to), opens it the way a player
// would, by pressing its button or Escape, and saves a PNG of it.
//
// A screen whose button cannot be found is left out and said so; nothing
// here waits for ever: every wait has a limit in game seconds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace App {

class FirstScreens {
  public:
    // Saves the screenshots into `folder` (made as needed) and returns the
    // files written, in the order taken. `report` hears one line per step.
    static std::vector<std::filesystem::path> Take(engine::Engine& engine, engine::Renderer& renderer,
                                                   const std::filesystem::path& folder,
                                                   void (*report)(const std::string&));
};

}  // namespace App
