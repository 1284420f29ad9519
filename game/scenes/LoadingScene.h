// The first scene of the game: the logo, the title and the loading bar over
// the deep background. It places the run's lasting services in this order:
// the bar and its controller first (they must listen before the data store
// reports), the scene loader with its curtain, the event manager, the music
// manager with its two sources, and last the data store, whose loading moves
// the bar. When the bar is full the controller asks the scene loader for the
// start scene, the main menu.
#pragma once

#include <string>

namespace App::Scenes {

class LoadingScene {
  public:
    static constexpr const char* kName = "loading";
    static constexpr const char* kMainMenu = "mainMenu";

    static void Build();
    // The scene the loader starts, and goes back to from anywhere: the main menu.
    static std::string StartSceneName();
};

}  // namespace App::Scenes
