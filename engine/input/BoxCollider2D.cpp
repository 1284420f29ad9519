// Point test of a rectangle.
#include "engine/input/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    if (Collapsed()) return false;
    Vec2 p = ToShape(world);
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

}  // namespace engine
