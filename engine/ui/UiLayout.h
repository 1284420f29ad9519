// Where user-interface elements sit. An element's rectangle is placed inside
// its parent's rectangle by its RectTransform: the anchors pick two points of
// the parent's rectangle, the size is their span plus sizeDelta, and the
// element's pivot sits at the point between the anchors given by the pivot,
// moved by the object's local position (canvas units, y up). The object's
// rotation about z and its scale then apply about the pivot, and to everything
// under it.
//
// Every element has its own space, with the pivot at the origin; LocalRect()
// is its rectangle there and ToCanvas() maps that space to canvas units
// (origin bottom-left of the canvas, y up). An object without a RectTransform
// under a canvas is laid out as if it stretched over its parent.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"

namespace engine {

class Canvas;
class SceneObject;

class UiLayout {
  public:
    struct Placement {
        Rect local;        // the element's rectangle in its own space
        Affine2 toCanvas;  // its own space to canvas units
    };

    // The canvas that draws this object: the nearest enabled canvas at or above it.
    static Canvas* CanvasOf(const SceneObject* object);
    static Placement Place(const SceneObject* object);
    // The placement of `child` given its parent's placement.
    static Placement PlaceChild(const Placement& parent, const SceneObject* child);
    // The placement of a canvas's root object.
    static Placement PlaceRoot(const Canvas& canvas);
    static Rect LocalRect(const SceneObject* object) { return Place(object).local; }
    static Affine2 ToCanvas(const SceneObject* object) { return Place(object).toCanvas; }
    // The axis-aligned bounds of the element in canvas units.
    static Rect CanvasRect(const SceneObject* object);
    // The element's pivot in canvas units.
    static Vec2 CanvasPivot(const SceneObject* object) { return ToCanvas(object).Apply({0, 0}); }
    // Whether a canvas point falls inside the element's (possibly rotated) rectangle.
    static bool Contains(const SceneObject* object, Vec2 canvasPoint);

    // The rectangle of a child placed by `rect` inside a parent rectangle, in
    // the parent's space, before rotation and scale.
    static Rect ChildRect(const Rect& parent, const struct RectTransform& rect, Vec2 anchoredPosition);
    static Vec2 ChildPivot(const Rect& parent, const struct RectTransform& rect, Vec2 anchoredPosition);
    // Bounds of a rectangle mapped by an affine map.
    static Rect Bounds(const Affine2& map, const Rect& r);
};

}  // namespace engine
