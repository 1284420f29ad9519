// An on/off widget. A tap flips it (when usable); `graphic` (a check mark, a
// lit page dot) is drawn only while it is on. In a toggle group, turning one
// on turns the others off, and the group may forbid turning the last one off.
// `onValueChanged` is raised only when the state really changes.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    Graphic* graphic = nullptr;
    UiEvent<void(bool)> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return _group.Get(); }
    // Moves the toggle into `group` (or out of any, with nullptr).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData&) override;

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
