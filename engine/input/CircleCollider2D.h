// A circle of `radius` (in the object's own units) centred on `offset`.
#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius_, Vec2 offset_ = {}) : radius(radius_) { offset = offset_; }

    bool OverlapPoint(Vec2 world) const override;
    Vec2 HalfExtents() const override { return {radius, radius}; }
};

}  // namespace engine
