// The game's scenes: one place that registers every scene builder with the
// engine, and the name of the scene a normal run starts in.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace App::Scenes {

// Registers every scene of the game (one line per scene).
void RegisterAll(engine::Engine& engine);

// The scene a run starts in when the command line names none.
std::string StartScene();

}  // namespace App::Scenes
