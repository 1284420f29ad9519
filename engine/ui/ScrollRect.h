// A view that drags its `content` inside its `viewport` (its own object
// unless set), clipped to the viewport: sideways when `horizontal`, up and
// down when `vertical`. The drag moves the content by the pointer's movement
// along those axes; with `Clamped` movement a drag never pulls the content's
// edges inside the viewport's (a drag that starts out of range may only go
// back towards it).
//
// When a drag ends, `onEndDrag` carries the pointer's horizontal movement in
// pixels during the last frame of the drag: a quick flick gives a large
// value, a finger that came to rest before lifting gives 0.
//
// The mouse wheel and a touchpad scroll the view too, `wheelStep` of the
// viewport per notch: an upright view up and down, a sideways one along
// (the wheel turned towards the player, or a touchpad scrolled to the
// right, goes on to what lies to the right). The wheel counts as a drag
// that ends once it has rested a moment, `onEndDrag` carrying the last
// wheel movement in pixels: a notch reads as a flick, so a paged view turns
// one page, and a touchpad's last small step as a finger come to rest.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/input/IPointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component, public IPointerHandler {
  public:
    enum class MovementType { Unrestricted, Clamped };

    SceneObject* content = nullptr;
    SceneObject* viewport = nullptr;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Clamped;
    UiEvent<void(float)> onEndDrag;
    float wheelStep = 0.3f;  // of the viewport's height (or width), per notch

    // 0 with the content's left edge at the viewport's, 1 with the right edges together.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // 1 with the content's top edge at the viewport's, 0 with the bottom edges together.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    bool IsDragging() const { return _dragging; }

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    bool HandlesPointerEvent(PointerEvent e) const override;
    void OnScroll(const PointerEventData&) override;
    bool HandlesScroll() const override { return horizontal || vertical; }

  protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;

  private:
    SceneObject* View() const { return viewport ? viewport : Object(); }
    // Moves the content by a distance in canvas units.
    void MoveContent(Vec2 canvasDelta);
    // How far a drag of `delta` canvas units along one axis may go, given the
    // content's and the viewport's low edges and sizes on that axis.
    float Clamp(float delta, float contentLow, float contentSize, float viewLow, float viewSize) const;

    bool _dragging = false;
    bool _wheeling = false;  // moved by the wheel, its end not yet told
    double _lastWheel = 0;   // real time of the last wheel movement
    float _wheelPixels = 0;  // its sideways movement, in pixels
};

}  // namespace engine
