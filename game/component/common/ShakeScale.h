// An element that pops in with a wobble: it squashes and stretches through
// five short steps (1.2 × 0.8, 0.8 × 1.2, 1.1 × 0.9, 0.9 × 1.1, 1 × 1; 0.1 s
// each) and settles at its own size. The wobble runs on the game clock, so it
// stands still while the clock is stopped.
//
// Unless `eventDisabled` is set, the element follows the scene changes: it
// vanishes when a new scene has loaded behind the curtain and pops in, after
// `shakeDelay` seconds, once the curtain has lifted; in the main menu it also
// vanishes when a menu window or the main panel starts to close and pops in
// when one of them has opened.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSequence.h"

namespace App::Component::Common {

class ShakeScale : public engine::Component {
  public:
    static constexpr float kStepTime = 0.1f;

    // Settings.
    bool eventDisabled = false;
    float shakeDelay = 0;

    // Hides the element at once, then wobbles it in after `shakeDelay` seconds.
    void ShakeObject();
    // Stops a wobble under way and sets the scale to 0 at once.
    void Hide();
    // Shrinks the element to nothing over `duration` seconds.
    engine::Tween Hide(float duration);
    // Starts the wobble from the element's present scale and returns it.
    engine::TweenSequence Shake();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void HideNow() { Hide(); }

    engine::TweenSequence _shakeSequence;
    engine::Tween _hideTween;
};

}  // namespace App::Component::Common
