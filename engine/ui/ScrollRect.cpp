// Horizontal drag scrolling.
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiLayout.h"

namespace engine {

bool ScrollRect::HandlesPointerEvent(PointerEvent e) const {
    return e == PointerEvent::BeginDrag || e == PointerEvent::Drag || e == PointerEvent::EndDrag;
}

void ScrollRect::Start() {
    SceneObject* view = View();
    if (!view->GetComponent<RectMask2D>()) view->AddComponent<RectMask2D>();
}

void ScrollRect::OnDisable() {
    _dragging = false;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    if (!content) return 0;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float room = c.w - v.w;
    if (room <= 0) return v.x > c.x ? 1.0f : 0.0f;
    return (v.x - c.x) / room;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    if (!content) return;
    Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
    float wantedLeft = v.x - Clamp01(t) * (c.w - v.w);
    MoveContent(wantedLeft - c.x);
}

void ScrollRect::MoveContent(float canvasDx) {
    if (!content || canvasDx == 0) return;
    // The content moves in its parent's space, which may be scaled.
    Affine2 parent = content->Parent() ? UiLayout::ToCanvas(content->Parent()) : Affine2{};
    if (!parent.Invertible()) return;
    Vec2 d = parent.Inverse().ApplyVector({canvasDx, 0});
    Vec3 p = content->LocalPosition();
    content->SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = horizontal && IsActiveAndEnabled();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || !content) return;
    Canvas* canvas = Canvas::Of(Object());
    if (!canvas) return;
    float dx = e.delta.x / canvas->Scale();
    if (movementType == MovementType::Clamped) {
        Rect c = UiLayout::CanvasRect(content), v = UiLayout::CanvasRect(View());
        // Allowed range of the content's left edge.
        float hi = v.x, lo = std::min(v.x, v.x + v.w - c.w);
        float now = c.x, next = now + dx;
        if (dx > 0) next = std::min(next, std::max(now, hi));
        if (dx < 0) next = std::max(next, std::min(now, lo));
        dx = next - now;
    }
    MoveContent(dx);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (!_dragging) return;
    _dragging = false;
    onEndDrag.Invoke(e.delta.x);
}

}  // namespace engine
