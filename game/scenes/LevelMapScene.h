// The level map, laid out for a phone held upright: across the top the back
// button, the player's rubies (a tap opens the shop) and, under the title,
// the total score; in the middle the paged view of the levels, nine to a
// page, with the arrows beside it and the page indicators under it. Above
// it, on the windows' canvas, the level information panel with its booster
// rows and start button, sliding in over a dimming, and the shop's pop-ups
// (ShopSection).
//
// `LevelWindow` on the "LevelMap" object builds the pages from the
// catalogue when the scene starts; Escape or the back button returns to the
// start scene (the main menu), and the start button plays the chosen level.
#pragma once

namespace App::Scenes {

class LevelMapScene {
  public:
    static constexpr const char* kName = "levelMap";

    static void Build();
};

}  // namespace App::Scenes
