// Toggle state and its group.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

// The check mark may be wired after the toggle was made: keep it in step.
void Toggle::Start() {
    ShowGraphic();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (auto* g = _group.Get()) g->Register(this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* g = _group.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = _group.Get()) old->Unregister(this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    // Grouped once the group holds it: a toggle whose object has just been
    // activated but whose OnEnable has not run yet (its parent's OnEnable
    // sets it) is on its own, so setting it is never refused on behalf of a
    // group that cannot yet turn the others off.
    bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled() && group->Holds(this);
    // The last toggle on in a group that forbids none stays on.
    if (!on && _isOn && grouped && !group->allowSwitchOff) return;
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    if (on && grouped) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine
