// Lying over another element.
#include "game/component/layout/CoverTarget.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace App::Component::Layout {

void CoverTarget::Apply() {
    engine::SceneObject* other = target.Get();
    engine::SceneObject* parent = Object()->Parent();
    if (!other || !parent || !other->ActiveInHierarchy()) return;
    engine::Canvas* theirs = engine::Canvas::Of(other);
    engine::Canvas* mine = engine::Canvas::Of(Object());
    if (!theirs || !mine) return;

    // The target on the screen, and its own size.
    const engine::Rect screen = theirs->ScreenRectOf(other);
    const engine::Rect own = engine::UiLayout::LocalRect(other);
    const engine::Affine2 parentToCanvas = engine::UiLayout::ToCanvas(parent);
    const float parentScale = parentToCanvas.AxisScale().x;
    if (own.w <= 0 || screen.w <= 0 || parentScale <= 0 || mine->Scale() <= 0) return;

    // The target's centre in the parent's space, where this element's pivot
    // (its centre) goes, anchored at the parent's centre.
    const engine::Vec2 centre =
        mine->ScreenToCanvas(engine::Vec2{screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f});
    const engine::Vec2 local = parentToCanvas.Inverse().Apply(centre);
    const engine::Rect room = engine::UiLayout::LocalRect(parent);
    auto& rect = Object()->EnsureRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {own.w, own.h};
    const float z = Object()->LocalPosition().z;
    Object()->SetLocalPosition({local.x - (room.x + room.w * 0.5f), local.y - (room.y + room.h * 0.5f), z});
    const float scale = screen.w / own.w / (mine->Scale() * parentScale);
    Object()->SetLocalScale({scale, scale, 1});
}

}  // namespace App::Component::Layout
