// Placement of user-interface elements: see UiLayout.h.
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKind.h"

namespace engine {

namespace {

// Finds an element's rectangle and its map to canvas units by climbing the parents to the nearest
// enabled canvas, then placing one level inside another on the way back. Bounds and hit tests are
// read from that Placement. No result is kept, so each query climbs the chain again.
const RectTransform kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};

Canvas* EnabledCanvasOn(const SceneObject* o) {
    auto* c = o->FindKind<Canvas>(UiKind::kCanvas);
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace

Canvas* UiLayout::CanvasOf(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (auto* c = EnabledCanvasOn(o)) return c;
    return nullptr;
}

Vec2 UiLayout::ChildPivot(const Rect& parent, const RectTransform& rect, Vec2 anchoredPosition) {
    Vec2 lo{parent.x + parent.w * rect.anchorMin.x, parent.y + parent.h * rect.anchorMin.y};
    Vec2 hi{parent.x + parent.w * rect.anchorMax.x, parent.y + parent.h * rect.anchorMax.y};
    return Vec2{Lerp(lo.x, hi.x, rect.pivot.x), Lerp(lo.y, hi.y, rect.pivot.y)} + anchoredPosition;
}

// Across, with a parent at x 0 and 200 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no
// offset, the width is 180, the pivot lands at 100 and the left edge at 10.
Rect UiLayout::ChildRect(const Rect& parent, const RectTransform& rect, Vec2 anchoredPosition) {
    Vec2 size{parent.w * (rect.anchorMax.x - rect.anchorMin.x) + rect.sizeDelta.x,
              parent.h * (rect.anchorMax.y - rect.anchorMin.y) + rect.sizeDelta.y};
    Vec2 pivot = ChildPivot(parent, rect, anchoredPosition);
    return {pivot.x - size.x * rect.pivot.x, pivot.y - size.y * rect.pivot.y, size.x, size.y};
}

UiLayout::Placement UiLayout::Place(const SceneObject* object) {
    if (!object) return {};
    // Tested before the parent, so a nested canvas starts its own space and its object's position,
    // rotation and scale are left out.
    if (auto* canvas = EnabledCanvasOn(object)) return PlaceRoot(*canvas);
    const SceneObject* parent = object->Parent();
    if (!parent) {
        // An element outside any canvas lays out against the reference size.
        Vec2 size = Canvas::kReferenceSize;
        return {{0, 0, size.x, size.y}, {}};
    }
    return PlaceChild(Place(parent), object);
}

UiLayout::Placement UiLayout::PlaceRoot(const Canvas& canvas) {
    Vec2 size = canvas.Size();
    return {{0, 0, size.x, size.y}, {}};
}

UiLayout::Placement UiLayout::PlaceChild(const Placement& up, const SceneObject* object) {
    const RectTransform& rect = object->Rect() ? *object->Rect() : kStretch;
    Vec3 lp = object->LocalPosition();
    Rect r = ChildRect(up.local, rect, {lp.x, lp.y});
    Vec2 pivot = ChildPivot(up.local, rect, {lp.x, lp.y});
    Vec3 s = object->LocalScale();
    // The rightmost factor applies first: scale, then rotation, then the move to the pivot. With
    // the move first, the element would turn about the parent's origin instead of its own pivot.
    Affine2 local = Affine2::Translate(pivot) * Affine2::RotateDegrees(object->LocalEulerAngles().z) *
                    Affine2::Scale({s.x, s.y});
    return {{r.x - pivot.x, r.y - pivot.y, r.w, r.h}, up.toCanvas * local};
}

Rect UiLayout::Bounds(const Affine2& map, const Rect& r) {
    Vec2 p[4] = {map.Apply({r.x, r.y}), map.Apply({r.x + r.w, r.y}), map.Apply({r.x, r.y + r.h}),
                 map.Apply({r.x + r.w, r.y + r.h})};
    // Starts from a real corner, since starting from zero would stretch the bounds to the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiLayout::CanvasRect(const SceneObject* object) {
    Placement p = Place(object);
    return Bounds(p.toCanvas, p.local);
}

bool UiLayout::Contains(const SceneObject* object, Vec2 canvasPoint) {
    Placement p = Place(object);
    // A scale of zero flattens the element and leaves no inverse, so it contains no point.
    if (!p.toCanvas.Invertible()) return false;
    return p.local.Contains(p.toCanvas.Inverse().Apply(canvasPoint));
}

}  // namespace engine
