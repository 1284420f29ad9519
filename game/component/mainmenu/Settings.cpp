// Volumes and language.
#include "game/component/mainmenu/Settings.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Toggle.h"
#include "game/component/mainmenu/ControlSlider.h"
#include "game/managers/MusicManager.h"

namespace App::Component::MainMenu {

// Fills the controls from the state in effect on each enable, and passes the player's changes back
// to the music manager and the localization service.
void Settings::OnEnable() {
    AbstractWindow::OnEnable();
    Listen(ControlSlider::OnSetValue, &Settings::SetValue);
    SetDefaultVolume();
    SetDefaultLanguage();
}

void Settings::SetDefaultVolume() {
    auto* music = Managers::MusicManager::instance.Get();
    if (!music) return;
    if (auto* control = musicSlider.Get()) control->SetValue(music->GetMusicVolume());
    if (auto* control = soundSlider.Get()) control->SetValue(music->GetSoundVolume());
}

void Settings::SetDefaultLanguage() {
    // Exactly "ru" counts as Russian; with "en" or "de" the English toggle is lit. Both toggles
    // are written, so none keeps its state from an earlier showing.
    const bool russian = engine::Localization::Instance().CurrentCode() == "ru";
    // Without notice: showing the language must not set it again.
    if (auto* t = russian ? ruToggle.Get() : enToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (auto* t = russian ? enToggle.Get() : ruToggle.Get()) t->SetIsOnWithoutNotify(false);
}

// Both sliders report through the one ControlSlider event, so the type string picks the volume;
// another type, or no music manager, changes nothing.
void Settings::SetValue(const std::string& type, float value) {
    auto* music = Managers::MusicManager::instance.Get();
    if (!music) return;
    if (type == "music")
        music->SetMusicVolume(value);
    else if (type == "sound")
        music->SetSoundVolume(value);
}

void Settings::SetLanguage(const std::string& code) {
    engine::Localization::Instance().SetLanguage(std::string_view(code));
}

}  // namespace App::Component::MainMenu
