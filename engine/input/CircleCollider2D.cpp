// Point test of a circle.
#include "engine/input/CircleCollider2D.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    if (Collapsed()) return false;
    Vec2 p = ToShape(world);
    return p.x * p.x + p.y * p.y <= radius * radius;
}

}  // namespace engine
