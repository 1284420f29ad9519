// The first scene of the game: the logo, the title and the loading bar over
// the deep background. It places the run's lasting services in this order:
// the bar and its controller first (they must listen before the data store
// reports), the scene loader with its curtain, the event manager, the music
// manager with its two sources, and last the data store, whose loading moves
// the bar. When the bar is full the controller asks the scene loader for the
// start scene.
//
// The start scene is "mainMenu". While the game has no scene of that name,
// the loader is set to start the level scene instead, so a run goes from the
// loading scene straight into a level.
#pragma once

#include <string>

namespace App::Scenes {

class LoadingScene {
  public:
    static constexpr const char* kName = "loading";
    static constexpr const char* kMainMenu = "mainMenu";

    static void Build();
    // The scene the loader starts: "mainMenu" when it exists, else the level scene.
    static std::string StartSceneName();
};

}  // namespace App::Scenes
