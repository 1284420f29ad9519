// Drag scrolling.
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiLayout.h"

namespace engine {

bool ScrollRect::HandlesPointerEvent(PointerEvent e) const {
    return e == PointerEvent::BeginDrag || e == PointerEvent::Drag || e == PointerEvent::EndDrag;
}

// The mask goes on the viewport, or on this object when none is set; one already there is kept.
void ScrollRect::Start() {
    SceneObject* view = View();
    if (!view->GetComponent<RectMask2D>()) view->AddComponent<RectMask2D>();
}

// Drops a drag or wheel movement under way without invoking onEndDrag; the OnEndDrag or Update
// that follows finds its flag cleared and returns.
void ScrollRect::OnDisable() {
    _dragging = false;
    _wheeling = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content || _dragging || !IsActiveAndEnabled()) return;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float dx = 0, dy = 0;
    if (vertical) {
        // Away from the player shows what lies above: the content goes down.
        dy = Clamp(-e.delta.y * wheelStep * v.h, c.y, c.h, v.y, v.h);
        if (horizontal) dx = Clamp(-e.delta.x * wheelStep * v.w, c.x, c.w, v.x, v.w);
    } else if (horizontal) {
        // A sideways view takes both wheel axes: with a viewport 400 wide and wheelStep 0.3,
        // delta.y of -1 gives -120, so the content goes left.
        dx = Clamp((e.delta.y - e.delta.x) * wheelStep * v.w, c.x, c.w, v.x, v.w);
    }
    // A wheel turned against the limit does not renew _lastWheel, so the end still comes 0.15 s
    // after the last real movement.
    if (dx == 0 && dy == 0) return;
    MoveContent({dx, dy});
    Canvas* canvas = Canvas::Of(Object());
    // Taken after clamping; an upright scroll leaves it at 0.
    _wheelPixels = dx * (canvas ? canvas->Scale() : 1.0f);
    _wheeling = true;
    _lastWheel = Engine::Current().UnscaledTimeExact();
}

void ScrollRect::Update() {
    // The wheel at rest ends its "drag", as a finger lifted still would.
    constexpr double kRest = 0.15;
    if (!_wheeling || Engine::Current().UnscaledTimeExact() - _lastWheel < kRest) return;
    // Cleared before the call, so the end is told once.
    _wheeling = false;
    onEndDrag.Invoke(_wheelPixels);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    if (!content) return 0;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float room = c.w - v.w;
    // Content that fits has no room to divide by, so the answer is one end or the other.
    if (room <= 0) return v.x > c.x ? 1.0f : 0.0f;
    // Content 1000 wide in a viewport of 400 has 600 of room; with its left edge 150 beyond the
    // viewport's, this gives 0.25.
    return (v.x - c.x) / room;
}

// Bypasses Clamp, so it also moves content narrower than the viewport: there 0 joins the left
// edges and 1 the right ones.
void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    if (!content) return;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float wantedLeft = v.x - Clamp01(t) * (c.w - v.w);
    MoveContent({wantedLeft - c.x, 0});
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!content) return 1;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float room = c.h - v.h;
    if (room <= 0) return v.y > c.y ? 0.0f : 1.0f;
    return 1.0f - ((c.y + c.h) - (v.y + v.h)) / room;
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (!content) return;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    // The content's top sits above the viewport's by (1 - t) of the room.
    float wantedTop = v.y + v.h + (1.0f - Clamp01(t)) * (c.h - v.h);
    MoveContent({0, wantedTop - (c.y + c.h)});
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
    if (!content || (canvasDelta.x == 0 && canvasDelta.y == 0)) return;
    // The content moves in its parent's space, which may be scaled.
    Affine2 parent = content->Parent() ? UiLayout::ToCanvas(content->Parent()) : Affine2{};
    // A parent scaled to zero has no inverse, so the content stays put.
    if (!parent.Invertible()) return;
    Vec2 d = parent.Inverse().ApplyVector(canvasDelta);
    Vec3 p = content->LocalPosition();
    content->SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
}

// Content of 1000 in a viewport of 400 at 0 may have its low edge from -600 to 0; content that
// fits has both limits at the viewport's low edge.
float ScrollRect::Clamp(float delta, float contentLow, float contentSize, float viewLow,
                        float viewSize) const {
    if (movementType != MovementType::Clamped) return delta;
    // Allowed range of the content's low edge.
    float hi = viewLow, lo = std::min(viewLow, viewLow + viewSize - contentSize);
    float now = contentLow, next = now + delta;
    // Content already past a limit is not snapped back: at 50 with a limit of 0, +10 gives 0 while
    // -10 passes whole.
    if (delta > 0) next = std::min(next, std::max(now, hi));
    if (delta < 0) next = std::max(next, std::min(now, lo));
    return next - now;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = (horizontal || vertical) && IsActiveAndEnabled();
    // A finger takes over from the wheel, whose pending end is dropped.
    _wheeling = false;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || !content) return;
    Canvas* canvas = Canvas::Of(Object());
    if (!canvas) return;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    // Pixels grow downwards, canvas units upwards.
    float dx = horizontal ? Clamp(e.delta.x / canvas->Scale(), c.x, c.w, v.x, v.w) : 0.0f;
    float dy = vertical ? Clamp(-e.delta.y / canvas->Scale(), c.y, c.h, v.y, v.h) : 0.0f;
    MoveContent({dx, dy});
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (!_dragging) return;
    _dragging = false;
    // The pointer's own movement, not clamped as the wheel's is.
    onEndDrag.Invoke(e.delta.x);
}

}  // namespace engine
