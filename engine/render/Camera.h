// The orthographic camera of the world. It looks down the z axis at the
// position of its object; `orthographicSize` is half the visible height in
// world units and the width follows the screen's aspect. World y grows
// upwards; screen points are output pixels with the origin at the top-left
// corner and y downwards; viewport points run from (0,0) at the bottom-left to
// (1,1) at the top-right. The camera's rotation is not used.
//
// The main camera is the first live camera of the current engine whose object
// is tagged "MainCamera", else its first live camera.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;

    static Camera* Main();

    // Screen width over height.
    float Aspect() const;
    // The output size in pixels.
    Vec2 PixelSize() const;

    // z of a screen point is the distance in front of the camera (world z
    // minus the camera's z), and goes back the same way.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // World units per output pixel.
    float UnitsPerPixel() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
