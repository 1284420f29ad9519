// Canvas scaling and conversions between canvas units, window pixels and the
// world.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Converts between canvas units, window pixels and world points, and places objects through those
// conversions. Scale is worked out anew from the window size at each call, and every
// canvas-to-pixel conversion goes through it. World conversions pass through pixels and the main
// camera. The canvas registers with UiSystem while it is enabled.
Vec2 Canvas::ScreenSize() const {
    return Engine::Current().Get<UiSystem>().ScreenSize();
}

float Canvas::Scale() const {
    Vec2 screen = ScreenSize();
    // Keeps a reference size of zero out of the division below.
    if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
    float s = std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
    // A window of zero size would give 0, and Size and ScreenToCanvas divide by this. Otherwise
    // the tighter direction decides: 540 × 1200 pixels over 1080 × 1920 gives min(0.5, 0.625) =
    // 0.5.
    return s > 0 ? s : 1;
}

Vec2 Canvas::Size() const {
    Vec2 screen = ScreenSize();
    float s = Scale();
    // At that scale of 0.5, a 540 × 1200 window makes a canvas of 1080 × 2400.
    return {std::max(referenceSize.x, screen.x / s), std::max(referenceSize.y, screen.y / s)};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    float s = Scale();
    return {p.x * s, ScreenSize().y - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    float s = Scale();
    return {p.x / s, (ScreenSize().y - p.y) / s};
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
    // A canvas rectangle starts at its bottom edge and a pixel one at its top, so the corner to
    // convert is the one at y + h.
    Vec2 topLeft = CanvasToScreen(Vec2{r.x, r.y + r.h});
    float s = Scale();
    return {topLeft.x, topLeft.y, r.w * s, r.h * s};
}

Rect Canvas::ScreenToCanvas(const Rect& r) const {
    Vec2 bottomLeft = ScreenToCanvas(Vec2{r.x, r.y + r.h});
    float s = Scale();
    return {bottomLeft.x, bottomLeft.y, r.w / s, r.h / s};
}

Rect Canvas::CanvasRectOf(const SceneObject* element) const {
    return UiLayout::CanvasRect(element);
}

Rect Canvas::ScreenRectOf(const SceneObject* element) const {
    return CanvasToScreen(UiLayout::CanvasRect(element));
}

Vec2 Canvas::ScreenPositionOf(const SceneObject* element) const {
    return CanvasToScreen(UiLayout::CanvasPivot(element));
}

Vec2 Canvas::WorldToCanvas(Vec3 world) const {
    Camera* camera = Camera::Main();
    // Without a main camera, world x and y pass as canvas units, and CanvasToWorld does the same
    // in reverse.
    if (!camera) return {world.x, world.y};
    Vec3 screen = camera->WorldToScreenPoint(world);
    return ScreenToCanvas(screen.xy());
}

Vec3 Canvas::CanvasToWorld(Vec2 canvasPoint) const {
    Camera* camera = Camera::Main();
    if (!camera) return {canvasPoint.x, canvasPoint.y, 0};
    Vec2 screen = CanvasToScreen(canvasPoint);
    // The point on the world's z = 0 plane, where the board lies.
    float depth = -camera->Object()->Position().z;
    // With the camera at z = -10 the depth is 10.
    Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    return {w.x, w.y, 0};
}

Vec3 Canvas::ElementWorldPosition(const SceneObject* element) const {
    return CanvasToWorld(UiLayout::CanvasPivot(element));
}

void Canvas::SetElementWorldPosition(SceneObject* element, Vec2 world) const {
    if (!element || !element->Parent()) return;
    Vec2 target = WorldToCanvas({world.x, world.y, 0});
    Vec2 now = UiLayout::CanvasPivot(element);
    // The local position moves in the parent's space, which may be scaled or turned.
    Affine2 parent = UiLayout::ToCanvas(element->Parent());
    // A parent scaled to zero has no inverse; the element stays where it is.
    if (!parent.Invertible()) return;
    // This is a distance, not a point, so the parent's translation must not be added: under a
    // parent scaled by 2, a shift of 30 canvas units is 15 local ones.
    Vec2 d = parent.Inverse().ApplyVector(target - now);
    Vec3 p = element->LocalPosition();
    element->SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
}

Canvas* Canvas::Of(const SceneObject* object) {
    return UiLayout::CanvasOf(object);
}

void Canvas::OnEnable() {
    Engine::Current().Get<UiSystem>().Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().Find<UiSystem>()) ui->Unregister(this);
}

Vec2 Canvas::WorldPointOf(const SceneObject* o) {
    // An element outside any canvas falls through to its object's own position.
    if (o->Rect())
        if (auto* canvas = Of(o)) return canvas->ElementWorldPosition(o).xy();
    return o->Position().xy();
}

void Canvas::PlaceAtWorldPoint(SceneObject* o, Vec2 world) {
    if (o->Rect()) {
        if (auto* canvas = Of(o)) {
            canvas->SetElementWorldPosition(o, world);
            return;
        }
    }
    // The object also moves to z = 0, whatever depth it had.
    o->SetPosition({world.x, world.y, 0});
}

}  // namespace engine
