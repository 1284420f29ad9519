// A row of three stars that drop into place one by one: the stars of a level
// button's panel and of the result and pause windows. Stars are numbered 1
// to 3; the row starts empty.
#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/common/UpRiseAnimation.h"

namespace App::Component::Level {

class LevelStars : public engine::Component {
  public:
    // Settings: one drop effect per star.
    std::array<engine::Ref<Common::UpRiseAnimation>, 3> stars;

    // Shows the first `star` stars at once, without animation.
    void SetData(int star);
    // Plays the drop of star number `star` (1 to 3); other numbers do nothing.
    void ShowStar(int star);
    // Hides all three.
    void Clear();

  protected:
    void Start() override;
};

}  // namespace App::Component::Level
