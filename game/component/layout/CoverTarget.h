// Keeps a user-interface element lying exactly over another one, which may
// stand on another canvas of another scale: late in every frame it takes the
// target's rectangle on the screen and becomes that rectangle on its own
// canvas, scaled as the target is, so that what it holds shows at the
// target's size. The pop-ups' ruby count lies so over the screen's own ruby
// count (or the level's score), wherever the window's shape puts it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Layout {

class CoverTarget : public engine::Component {
  public:
    // Setting: the element to lie over.
    engine::Ref<engine::SceneObject> target;

    // Lies over the target now (also done late in every frame).
    void Apply();

  protected:
    void LateUpdate() override { Apply(); }
};

}  // namespace App::Component::Layout
