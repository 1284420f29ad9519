// Fits the orthographic game camera to the board whenever the background
// announces the board's size: the board area fills the share of the screen
// that `fieldRect` marks on the user interface, in whichever direction is
// tighter, and its centre shows over the centre of that rectangle.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace App::Component::Game {

class CameraField : public engine::Component {
  public:
    // Settings: where the board is to appear, and the whole canvas.
    engine::Ref<engine::SceneObject> fieldRect;
    engine::Ref<engine::SceneObject> canvasRect;

    // Fits the camera to a board area of `width` × `height` world units, now
    // and again whenever the window changes size.
    void SetSize(float width, float height);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Refit(engine::Vec2 screenPixels);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Vec2 _board{};  // the last board size, in world units
};

}  // namespace App::Component::Game
