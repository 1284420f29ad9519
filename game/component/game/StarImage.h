// A star mark on the score bar. Hidden until its star is earned; then the
// star picture drops into place (growing in from twice its size while it
// fades in) and a glow behind it bursts: full at once, then fading, shrinking
// and turning a full circle over one second, on the game clock.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSequence.h"

namespace engine {
class Image;
}

namespace App::Component::Common {
class UpRiseAnimation;
}

namespace App::Component::Game {

class StarImage : public engine::Component {
  public:
    // Settings: the star picture and the glow behind it.
    engine::Ref<App::Component::Common::UpRiseAnimation> image;
    engine::Ref<engine::Image> flash;

    // Lights the mark.
    void Show();
    // Hides the picture and the glow at once.
    void Hide();

    // The running glow burst, or an inactive handle.
    const engine::TweenSequence& FlashSequence() const { return _flashSequence; }

  protected:
    void Awake() override;

  private:
    engine::Vec3 _flashScale = engine::Vec3::One();
    engine::TweenSequence _flashSequence;
};

}  // namespace App::Component::Game
