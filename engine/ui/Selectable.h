// The base of the widgets a player presses (buttons, toggles, sliders). A
// widget is usable when it is enabled and `interactable` and no canvas group
// above it says otherwise. While pressed it shows itself slightly smaller and
// darker; when not usable it shows dimmed. The shading goes on the target
// graphic (by default the first graphic on the widget's object) and the press
// scale applies when drawing only, so tweens of the object's scale are left alone.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/IPointerHandler.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerHandler {
  public:
    Selectable() { AddKinds(UiKind::kSelectable); }
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.6f};
    float pressedScale = 0.95f;
    // Whether the keyboard focus may stop here (FocusNavigator). Off for a
    // catch-all area such as a pop-up's backdrop: it has no place a ring
    // could be seen around, and keys reach it otherwise (Escape).
    bool focusable = true;

    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // Scale drawn on top of the object's own while pressed.
    float VisualScale() const { return _pressed && IsInteractable() ? pressedScale : 1.0f; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    bool HandlesPointerEvent(PointerEvent e) const override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Brings the shading of the target graphic up to date.
    void UpdateVisual();
    Graphic* Target() const;

  private:
    bool _pressed = false;
};

}  // namespace engine
