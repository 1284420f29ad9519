// A star or a badge that drops into place: shown at twice its size and
// invisible, it shrinks to its own size while it fades in. Used by the star
// rows and the achievements.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSequence.h"

namespace engine {
class CanvasGroup;
}

namespace App::Component::Common {

class UpRiseAnimation : public engine::Component {
  public:
    // Settings.
    float duration = 0.5f;
    // Runs on real time (and so while the game clock is stopped).
    bool isIndependentUpdate = false;
    engine::Ease easeType = engine::Ease::Linear;

    // Activate or deactivate the element's object at once.
    void Show();
    void Hide();
    void SetAlpha(float value);
    // Restarts the drop: scale 2 and alpha 0 at once, then after 0.1 s the
    // scale goes to 1 with easeType while the alpha goes to 1, both over
    // `duration`, in the late phase. Returns the running sequence.
    engine::TweenSequence ShowTween();

  protected:
    void Awake() override;

  private:
    engine::CanvasGroup* Group();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::TweenSequence _sequence;
};

}  // namespace App::Component::Common
