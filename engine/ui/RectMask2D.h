// Clips everything under its element to the element's rectangle, for the eye
// and for the pointer (a scroll view's viewport). The clip is the rectangle's
// axis-aligned bounds on screen.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/UiKind.h"

namespace engine {

class RectMask2D : public Component {
  public:
    RectMask2D() { AddKinds(UiKind::kRectMask); }
};

}  // namespace engine
