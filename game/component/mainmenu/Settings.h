// The settings window of the main menu: the music and sound volumes, each a
// `ControlSlider`, and the language (English or Russian) as two toggles of
// one group. A volume change is handed to the music manager at once, which
// applies and stores it; a language change re-renders every localized text
// of the game at once, and the localization service remembers it.
//
// Each time the window is shown it shows the volumes in effect and the
// current language (English for any language but Russian).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/component/mainmenu/AbstractWindow.h"

namespace engine {
class Toggle;
}

namespace App::Component::MainMenu {

class ControlSlider;

class Settings : public AbstractWindow {
  public:
    // Settings.
    engine::Ref<ControlSlider> musicSlider;
    engine::Ref<ControlSlider> soundSlider;
    engine::Ref<engine::Toggle> ruToggle;
    engine::Ref<engine::Toggle> enToggle;

    // The language toggles' handler: "ru" or "en"; any other code keeps the language.
    void SetLanguage(const std::string& code);

  protected:
    void OnEnable() override;

  private:
    void SetValue(const std::string& type, float value);
    void SetDefaultVolume();
    void SetDefaultLanguage();
};

}  // namespace App::Component::MainMenu
