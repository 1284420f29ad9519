// The base of the 2D shapes that make a world object tappable through the
// input service's world raycaster. Shapes are given in the object's own space
// (moved by `offset`) and follow its world position, rotation and scale.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider2D : public Component {
  public:
    Vec2 offset{0, 0};

    // Whether a world point lies inside the shape.
    virtual bool OverlapPoint(Vec2 world) const = 0;

    // Live colliders (enabled, on active objects) over a world point, topmost
    // first: by the sorting layer and order of a SpriteRenderer on the same
    // object (none counts as the "Default" layer, order 0), then the object
    // created last.
    static std::vector<Collider2D*> AllAt(Vec2 world);
    static Collider2D* TopmostAt(Vec2 world);

    // The shape's local half-extents around its offset (for the bounds).
    virtual Vec2 HalfExtents() const = 0;
    // The axis-aligned world rectangle around the shape (x, y the lower-left corner, y up).
    Rect WorldBounds() const;

  protected:
    // The point in the object's own space, relative to the offset.
    Vec2 ToShape(Vec2 world) const;
    // A shape squashed to nothing on x or y (an object scaled to 0 while it
    // grows into view) covers no point; its inverse transform would map every
    // point onto its centre.
    bool Collapsed() const;
};

}  // namespace engine
