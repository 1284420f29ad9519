// The scene in which a level is played, laid out for a phone held upright.
//
// The world holds the board (its frame, tiles, pools and the board's
// component) in front of the deep background; the camera fits itself to the
// board so that the board fills the field between the top panel and the
// booster row. Above the world lie the canvases: the level screen (the top
// panel with the pause button, score, goal, the turn or time display and the
// score bar with its star marks; the multiplier bar; the booster row), the
// effects canvas tagged "CanvasEffect" that hosts every flying label and
// floating score, and the windows' canvas with the shared backdrop, the
// banners and the result, pause and purchase windows.
//
// The game manager chooses the level (the data store's start level, the
// "test_level" key, or the "level" resource), configures every part of the
// screen from it and plays it; a level that cannot be prepared sends the
// player back to the start scene.
#pragma once

namespace App::Scenes {

class LevelScene {
  public:
    static constexpr const char* kName = "level";
    // Side of a board cell in world units.
    static constexpr float kCell = 1.0f;

    static void Build();
};

}  // namespace App::Scenes
