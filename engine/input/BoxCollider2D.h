// A rectangle of `size` (in the object's own units) centred on `offset`.
#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size_, Vec2 offset_ = {}) : size(size_) { offset = offset_; }

    bool OverlapPoint(Vec2 world) const override;
    Vec2 HalfExtents() const override { return {size.x * 0.5f, size.y * 0.5f}; }
};

}  // namespace engine
