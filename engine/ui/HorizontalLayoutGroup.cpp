// Row layout of children.
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Measures a left-to-right row in the group's own space, then writes it into the children's
// anchors, sizes and local positions. Measuring and placing skip the same inactive or dying
// children and share one size rule, so the row that is aligned is the row that is placed.
bool Placed(const SceneObject* child) {
    return child->ActiveSelf() && !child->DestroyPending();
}

// The child's size as laid out now (stretched anchors take the parent's span).
Vec2 ChildSize(const Rect& parentLocal, SceneObject* child) {
    RectTransform& r = child->EnsureRect();
    return {parentLocal.w * (r.anchorMax.x - r.anchorMin.x) + r.sizeDelta.x,
            parentLocal.h * (r.anchorMax.y - r.anchorMin.y) + r.sizeDelta.y};
}

}  // namespace

float HorizontalLayoutGroup::RowWidth() const {
    Rect local = UiLayout::LocalRect(Object());
    float width = padding.left + padding.right;
    int n = 0;
    for (auto* child : Object()->Children()) {
        if (!Placed(child)) continue;
        width += ChildSize(local, child).x;
        ++n;
    }
    return width + (n > 1 ? spacing * (n - 1) : 0);
}

void HorizontalLayoutGroup::Apply() {
    SceneObject* self = Object();
    if (fitWidth) {
        RectTransform& own = self->EnsureRect();
        // Stretched anchors add sizeDelta.x to the parent's span, so the row's width is written
        // only when both x anchors coincide.
        if (own.anchorMin.x == own.anchorMax.x) own.sizeDelta.x = RowWidth();
    }
    Rect local = UiLayout::LocalRect(self);
    float row = RowWidth() - padding.left - padding.right;
    Vec2 align = AnchorFractions(childAlignment);
    float availableW = local.w - padding.left - padding.right;
    float availableH = local.h - padding.top - padding.bottom;
    float x = padding.left + (availableW - row) * align.x;
    for (auto* child : self->Children()) {
        if (!Placed(child)) continue;
        Vec2 size = ChildSize(local, child);
        RectTransform& r = child->EnsureRect();
        // The size is taken before this, since collapsing the anchors drops the parent's span from
        // it.
        r.anchorMin = r.anchorMax = {0, 1};
        r.sizeDelta = size;
        float top = padding.top + (availableH - size.y) * align.y;
        Vec3 p = child->LocalPosition();
        // y runs down from the top-left anchor as negative values, while the pivot counts from the
        // bottom: top 10, height 40 and pivot 0.5 give y = -30.
        child->SetLocalPosition({x + size.x * r.pivot.x, -(top + size.y * (1 - r.pivot.y)), p.z});
        x += size.x + spacing;
    }
}

}  // namespace engine
