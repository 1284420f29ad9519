// Layout data of a user-interface element: where its rectangle sits inside the
// parent's rectangle. The canvas (engine/ui) turns these into screen rectangles;
// the scene graph only stores them.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct RectTransform {
    // Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that sits at the anchored position, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span: the full size when both anchors coincide.
    Vec2 sizeDelta{100, 100};
};

}  // namespace engine
