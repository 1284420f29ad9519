// The board theme choice.
#include "game/component/mainmenu/Mods.h"

#include "engine/ui/Toggle.h"
#include "game/component/mainmenu/BoardTheme.h"

namespace App::Component::MainMenu {

void Mods::OnEnable() {
    AbstractWindow::OnEnable();
    ShowChoice();
}

void Mods::ShowChoice() {
    const std::string current = BoardTheme::Current().key;
    // Without notice: showing the choice must not store it again.
    for (Choice& choice : choices)
        if (auto* toggle = choice.toggle.Get()) toggle->SetIsOnWithoutNotify(choice.key == current);
}

void Mods::SelectTheme(const std::string& key) {
    BoardTheme::Select(key);
}

}  // namespace App::Component::MainMenu
