// The slider and switch of one volume.
#include "game/component/mainmenu/ControlSlider.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace App::Component::MainMenu {

// Keeps a slider, a switch and an icon agreed on one volume. Each handler reads its own widget,
// moves the other under _changed, then refreshes the icon and announces the value. _oldValue holds
// the level the next switch-on restores. Awake goes through SetValue with _value, so a level set
// earlier is kept.
void ControlSlider::Awake() {
    SetValue(_value);
}

void ControlSlider::SetValue(float valueData) {
    _value = valueData;
    if (auto* s = slider.Get()) s->SetValueWithoutNotify(valueData);
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(valueData > 0);
    _oldValue = valueData;
    ShowIcon();
}

void ControlSlider::UpdateSliderValue() {
    if (_changed) return;
    auto* s = slider.Get();
    if (!s) return;
    _changed = true;
    _value = s->Value();
    if (auto* t = toggle.Get()) t->SetIsOn(_value > 0);
    _changed = false;
    _oldValue = _value;
    ShowIcon();
    OnSetValue(type, _value);
}

void ControlSlider::UpdateToggleValue() {
    if (_changed) return;
    auto* t = toggle.Get();
    if (!t) return;
    _changed = true;
    float result = 0;
    if (t->IsOn()) {
        if (_oldValue == 0) _oldValue = kDefaultValue;
        result = _oldValue;
    }
    // The slider's handler returns early here, so _oldValue survives: switching off at 0.8
    // announces 0, switching on again 0.8.
    if (auto* s = slider.Get()) s->SetValue(result);
    _value = result;
    _changed = false;
    ShowIcon();
    OnSetValue(type, result);
}

void ControlSlider::ShowIcon() {
    auto* image = icon.Get();
    if (!image || onSprite.empty() || offSprite.empty()) return;
    image->sprite = _value > 0 ? onSprite : offSprite;
}

}  // namespace App::Component::MainMenu
