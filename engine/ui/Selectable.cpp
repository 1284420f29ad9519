// Usability and press shading of widgets.
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

bool Selectable::HandlesPointerEvent(PointerEvent e) const {
    return e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::Click;
}

Graphic* Selectable::Target() const {
    return targetGraphic ? targetGraphic : Object()->FindKind<Graphic>(UiKind::kGraphic);
}

void Selectable::Awake() {
    UpdateVisual();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press that lands while the widget is unusable is not remembered, so becoming usable under
    // the finger does not show it pressed.
    _pressed = IsInteractable();
    UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    UpdateVisual();
}

void Selectable::OnDisable() {
    _pressed = false;
    UpdateVisual();
}

// Repeated each frame because `interactable` or a canvas group above can change without any call
// to this widget.
void Selectable::LateUpdate() {
    UpdateVisual();
}

void Selectable::UpdateVisual() {
    Graphic* g = Target();
    if (!g) return;
    // Being unusable wins over being pressed. A widget that is itself disabled skips the dimming
    // and, with OnDisable having cleared the press, returns to white.
    if (!IsInteractable() && Enabled())
        g->stateTint = disabledTint;
    else if (_pressed)
        g->stateTint = pressedTint;
    else
        g->stateTint = Color::White();
}

}  // namespace engine
