// The player's total score on the level map: the sum of the best scores of
// all the catalogue's levels, shown when the label is first active.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace App::Component::Level {

class LevelTotalScore : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::Text> scoreText;

  protected:
    void Start() override;
};

}  // namespace App::Component::Level
