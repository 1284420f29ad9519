// A booster row of the level information panel.
#include "game/component/level/BoosterToggle.h"

#include <stdexcept>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/entity/Level.h"
#include "game/managers/DataManager.h"

namespace App::Component::Level {

using Entity::Level;

void BoosterToggle::Awake() {
    _toggle = Object()->GetComponent<engine::Toggle>();
    _group = Object()->GetComponent<engine::CanvasGroup>();
}

// Looks the switch up on first need, so that `OnEnable` and `SetData` do not depend on `Awake`
// having filled `_toggle`.
engine::Toggle* BoosterToggle::Switch() {
    if (!_toggle) _toggle = Object()->GetComponent<engine::Toggle>();
    return _toggle.Get();
}

void BoosterToggle::OnEnable() {
    if (auto* toggle = Switch()) Listen(toggle->onValueChanged, &BoosterToggle::ValueChanged);
}

std::string BoosterToggle::GetBoosterKey() const {
    switch (type) {
        case Level::Help:
            return "help";
        case Level::Freeze:
            return "freeze";
        case Level::X2:
            return "x2";
        default:
            throw std::runtime_error("Booster not found");
    }
}

// `select` counts only when `countAll` is 3. The row is greyed or cleared first, and a booster
// that is not allowed stops there, switched off and with its stock number untouched.
void BoosterToggle::SetData(const Level& level, int countAll, int select) {
    const bool allowed = level.HasBooster(type);
    if (auto* badge = count.Get()) badge->SetActive(allowed);
    if (auto* add = addButton.Get()) add->SetActive(allowed);
    if (!_group) _group = Object()->GetComponent<engine::CanvasGroup>();
    if (_group) {
        _group->interactable = allowed;
        _group->alpha = allowed ? 1.0f : 0.5f;
    }
    engine::Toggle* toggle = Switch();
    if (!toggle) return;
    // Every row starts from off. Where this changes the switch, `OnChange` goes out and
    // `LevelInfo` may store the off as the pick; nothing is lost, because `select` was read before
    // this call.
    toggle->SetIsOn(false);
    toggle->interactable = allowed && countAll == 3;
    if (!allowed) return;
    // With 1 or 2 boosters allowed the switch is on whatever `select` says; with 3, a `select` of
    // 0 leaves it off.
    toggle->SetIsOn(countAll != 3 || select == 1);
    if (auto* text = countText.Get())
        text->SetText(
            std::to_string(Managers::DataManager::Instance().GetUserBooster(GetBoosterKey()).count));
}

void BoosterToggle::Changed() {
    OnChange(this);
}

bool BoosterToggle::IsOn() const {
    // Being const, this does not look the switch up: it answers false until `Awake` or `Switch`
    // has found it.
    return _toggle && _toggle->IsOn();
}

}  // namespace App::Component::Level
