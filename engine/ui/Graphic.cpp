// Screen placement helpers for graphics.
#include "engine/ui/Graphic.h"

#include <cmath>

namespace engine {

Rect UiDrawContext::ScreenRect(const Rect& r) const {
    Vec2 centre = toScreen.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    Vec2 scale = toScreen.AxisScale();
    Vec2 size{r.w * scale.x, r.h * scale.y};
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

float UiDrawContext::ScreenAngle() const {
    // The map to the screen flips y, so a turn that is counter-clockwise on
    // the canvas comes out as the clockwise angle the renderer takes, negated.
    if (!toScreen.HasRotation()) return 0;
    return std::atan2(toScreen.b, toScreen.a) / kDeg2Rad;
}

}  // namespace engine
