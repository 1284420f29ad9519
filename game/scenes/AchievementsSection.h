// The achievements window of the main menu as a section of its scene: one
// call adds the window (the list of every achievement with its tiers, the
// earned / all count and the ruby balance) over the menu's windows, and its
// button, with the count of tiers waiting to be collected, to the panel's
// row.
#pragma once

#include "game/scenes/MainMenuScene.h"

namespace App::Component::MainMenu::Achievements {
class Achievements;
}

namespace App::Scenes {

class AchievementsSection {
  public:
    // Row of the list: its size and the room between two rows, in canvas units.
    static constexpr engine::Vec2 kRowSize{960, 250};
    static constexpr float kRowGap = 20;

    static Component::MainMenu::Achievements::Achievements* Add(MainMenuScene::Screen& s);
    // A fresh row of the list, inactive until the window places it.
    static engine::SceneObject* Row();
};

}  // namespace App::Scenes
