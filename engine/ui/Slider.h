// A bar with a value between `minValue` and `maxValue` (whole numbers only
// when `wholeNumbers`). It shows the value through a fill image (its
// horizontal fill amount), or a fill rectangle whose right anchor follows the
// value, and a handle anchored at the value. A press on the slider sets the
// value under the pointer and dragging follows it, when usable.
// `onValueChanged` is raised when the value really changes.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;

class Slider : public Selectable {
  public:
    // A slider shades while dragged but keeps its size under the finger.
    Slider() { pressedScale = 1; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Image* fillImage = nullptr;
    SceneObject* fillRect = nullptr;
    SceneObject* handleRect = nullptr;
    UiEvent<void(float)> onValueChanged;

    // The value, kept within the range (and whole when asked) even after the range changed.
    float Value() const { return Fit(_value); }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

    // Shows the value on the fill and the handle now (also done every frame).
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    bool HandlesPointerEvent(PointerEvent e) const override;
    bool DragsImmediately() const override { return true; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    float Fit(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 px);

    float _value = 0;
};

}  // namespace engine
