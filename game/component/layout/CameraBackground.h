// The deep background of a scene: the background picture drawn behind the
// world, kept covering whatever the main camera shows. It is scaled to cover
// the view with its own proportions kept (its top and bottom, or its sides,
// run past the edges on other shapes than the phone's), so the gradient and
// its faint dots never stretch.
//
// It sits on a child of the camera, so it follows every move the board makes
// the camera do.
#pragma once

#include "engine/core/SceneObject.h"

namespace engine {
class SpriteRenderer;
}

namespace App::Component::Layout {

class CameraBackground : public engine::Component {
  public:
    // The picture's width over its height.
    float aspect = 1080.0f / 1920.0f;

    // Sets the size to cover the main camera's view now (also done every frame).
    void Fit();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::SpriteRenderer> _sprite;
};

}  // namespace App::Component::Layout
