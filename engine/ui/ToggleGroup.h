// Keeps at most one of its toggles on; with `allowSwitchOff` false it also
// keeps at least one on (the first toggle, if none is on when it starts).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool notify = true);

  protected:
    void Start() override;

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Whether `t` has registered (it is enabled and its OnEnable has run).
    bool Holds(const Toggle* t) const;
    // `t` was turned on: the others go off.
    void NotifyToggleOn(Toggle* t, bool notify);
    void EnsureValidState();

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
