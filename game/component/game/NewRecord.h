// The "new record" badge of the win window: invisible until the window shows
// it, then it drops into place.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/common/UpRiseAnimation.h"

namespace App::Component::Game {

class NewRecord : public engine::Component {
  public:
    // Settings: the badge's appearing effect.
    engine::Ref<Common::UpRiseAnimation> upRiseAnimation;

    // Plays the badge's drop.
    void ShowNewRecord();

  protected:
    void Start() override;
};

}  // namespace App::Component::Game
