// A volume control of the settings window: a slider (0 to 1) paired with an
// on/off switch. Dragging the slider sets the volume and turns the switch on
// exactly while the volume is above 0. Turning the switch off drops the
// slider to 0 and keeps the level it had, so that turning it on again brings
// that level back; a volume dragged down to 0 comes back at 0.5. Every change
// the player makes is announced through `OnSetValue(type, value)`, `type`
// being "music" or "sound".
//
// `_changed` is set while one handler moves the other widget, so that the
// notification this causes is ignored. `SetValue` (from outside: the volume
// in effect) moves both widgets without announcing anything.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace App::Component::MainMenu {

class ControlSlider : public engine::Component {
  public:
    using SetValueAction = void(const std::string& type, float value);
    static inline engine::Event<SetValueAction> OnSetValue;

    static constexpr float kDefaultValue = 0.5f;

    // Settings.
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Toggle> toggle;
    std::string type;
    // The icon beside the control and its two sprites, for on and off (optional).
    engine::Ref<engine::Image> icon;
    std::string onSprite, offSprite;

    void SetValue(float valueData);
    // The slider's and the switch's value-changed handlers.
    void UpdateSliderValue();
    void UpdateToggleValue();

    float Value() const { return _value; }

  protected:
    void Awake() override;

  private:
    void ShowIcon();

    float _value = kDefaultValue;
    float _oldValue = kDefaultValue;
    bool _changed = false;
};

}  // namespace App::Component::MainMenu
