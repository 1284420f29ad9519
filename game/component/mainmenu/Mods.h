// The mods window of the main menu: the choice of the board's look. Each
// theme has a toggle (in one toggle group) with a small tile drawn in the
// theme's tints; turning one on stores the theme (BoardTheme::Select), and
// the next level is built in it. Whenever the window is shown its toggles
// show the stored choice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/component/mainmenu/AbstractWindow.h"

namespace engine {
class Toggle;
}

namespace App::Component::MainMenu {

class Mods : public AbstractWindow {
  public:
    struct Choice {
        std::string key;
        engine::Ref<engine::Toggle> toggle;
    };
    // Settings: one toggle per theme.
    std::vector<Choice> choices;

    // The toggles' handler: stores `key` as the board theme.
    void SelectTheme(const std::string& key);

  protected:
    void OnEnable() override;

  private:
    void ShowChoice();
};

}  // namespace App::Component::MainMenu
