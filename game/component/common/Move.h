// Slides an element between two local positions (the level information panel,
// the gift box) on real time, so a slide plays while the game clock is
// stopped. Callers wait on `showTween` or `hideTween` to know when a slide has
// finished.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace App::Component::Common {

class Move : public engine::Component {
  public:
    // Settings.
    engine::Vec2 start{};
    engine::Vec2 end{};
    float duration = 0.5f;
    engine::Ease easeType = engine::Ease::Linear;

    // The last slides started.
    engine::Tween showTween;
    engine::Tween hideTween;

    // Slides to `end`.
    void Show();
    // Slides back to `start`.
    void Hide();
    // Puts the element at `end` at once.
    void SetEnd();

  protected:
    void Awake() override;

  private:
    engine::Tween SlideTo(engine::Vec2 to);
    void Place(engine::Vec2 at);
};

}  // namespace App::Component::Common
