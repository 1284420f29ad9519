// Removes its own scene object once another object is gone. A display whose
// component removes its own object when the level has no use for it (the
// turn count on a time level) leaves its frame behind; the frame carries
// this component so that it goes too.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class DestroyWith : public engine::Component {
  public:
    // Setting: the object whose end ends this one.
    engine::Ref<engine::SceneObject> target;

  protected:
    void LateUpdate() override;
};

}  // namespace App::Component::Common
