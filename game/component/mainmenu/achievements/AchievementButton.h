// The main menu's achievements button: a badge with the number of earned
// tiers whose rubies wait to be collected, empty (and its badge hidden) when
// none waits. It is counted when the button first shows, whenever it is
// shown again and after every collection.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace App::Component::MainMenu::Achievements {

class AchievementButton : public engine::Component {
  public:
    // Settings: the count, and the badge behind it (optional).
    engine::Ref<engine::Text> newText;
    engine::Ref<engine::SceneObject> badge;

    void ShowCount();

  protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace App::Component::MainMenu::Achievements
