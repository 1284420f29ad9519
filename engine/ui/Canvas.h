// The root of a user-interface tree. The canvas lays its elements out in
// reference units (1080 × 1920, a phone held upright) scaled to the window so
// that the whole reference area stays visible: scale = min(w / 1080, h / 1920)
// pixels per unit, and the spare room widens or heightens the canvas, so an
// element stretched over the canvas fills the screen. Canvas units have their
// origin at the bottom-left of the screen and y up.
//
// Canvases draw above the world, lowest `sortingOrder` first (equal orders in
// the order they were enabled), each in child order: what comes later is drawn
// on top and is hit first.
//
// A user-interface element does not live in world space, so its object's
// world position is not where it shows. Effects that fly a label to a point
// of the world go through ElementWorldPosition / SetElementWorldPosition, which
// map between the element's pivot and the world through the main camera.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Canvas : public Component {
  public:
    Canvas() { AddKinds(UiKind::kCanvas); }
    static constexpr Vec2 kReferenceSize{1080, 1920};

    Vec2 referenceSize = kReferenceSize;
    int sortingOrder = 0;

    // Pixels per canvas unit.
    float Scale() const;
    // The canvas in canvas units: at least the reference size in both directions.
    Vec2 Size() const;
    Vec2 ScreenSize() const;

    // Canvas units (bottom-left, y up) and window pixels (top-left, y down).
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Rect CanvasToScreen(const Rect& canvasRect) const;
    Rect ScreenToCanvas(const Rect& screenRect) const;

    // An element's axis-aligned bounds on the screen and on the canvas.
    Rect ScreenRectOf(const SceneObject* element) const;
    Rect CanvasRectOf(const SceneObject* element) const;
    // An element's pivot in pixels.
    Vec2 ScreenPositionOf(const SceneObject* element) const;

    // World points (through the main camera) and canvas points.
    Vec2 WorldToCanvas(Vec3 world) const;
    Vec3 CanvasToWorld(Vec2 canvasPoint) const;
    // The world point under the element's pivot (z = 0).
    Vec3 ElementWorldPosition(const SceneObject* element) const;
    // Moves the element (through its local position) so that its pivot shows
    // over this world point.
    void SetElementWorldPosition(SceneObject* element, Vec2 world) const;

    // The canvas that draws this object, if any.
    static Canvas* Of(const SceneObject* object);

    // The world point an object shows at: a user-interface element's through
    // its canvas, any other object's own position.
    static Vec2 WorldPointOf(const SceneObject* object);
    // Puts an object over a world point the same way.
    static void PlaceAtWorldPoint(SceneObject* object, Vec2 world);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
