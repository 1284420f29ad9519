// Slider value, visuals and pointer input.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Keeps one raw value and fits it to the current range whenever it is read or set. Pointer input
// becomes a fraction of the track, then a value through SetNormalizedValue and Set, which
// refreshes the visuals before raising the event.
float Slider::Fit(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: from 10 down to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    // Compared as fitted, not raw: if 8 is stored and the maximum drops to 5, setting 5 raises no
    // event.
    float before = Value();
    _value = Fit(v);
    UpdateVisuals();
    if (notify && _value != before) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (fillImage) fillImage->SetFillAmount(t);
    if (fillRect) {
        RectTransform& r = fillRect->EnsureRect();
        r.anchorMin.x = 0;
        r.anchorMax.x = t;
    }
    if (handleRect) {
        RectTransform& r = handleRect->EnsureRect();
        r.anchorMin.x = r.anchorMax.x = t;
    }
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

bool Slider::HandlesPointerEvent(PointerEvent e) const {
    return e != PointerEvent::Click;
}

void Slider::SetFromPointer(Vec2 px) {
    Canvas* canvas = Canvas::Of(Object());
    if (!canvas) return;
    // The track is the handle's (or the fill's) parent when there is one.
    const SceneObject* track = Object();
    // The handle and fill are anchored as fractions of their parent, so the pointer is measured
    // against that same rectangle.
    if (handleRect && handleRect->Parent())
        track = handleRect->Parent();
    else if (fillRect && fillRect->Parent())
        track = fillRect->Parent();
    UiLayout::Placement p = UiLayout::Place(track);
    if (!p.toCanvas.Invertible() || p.local.w <= 0) return;
    Vec2 local = p.toCanvas.Inverse().Apply(canvas->ScreenToCanvas(px));
    // On a track starting at -100 and 200 wide, a pointer at 50 gives 0.75; positions past the
    // ends are clamped.
    SetNormalizedValue((local.x - p.local.x) / p.local.w);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
