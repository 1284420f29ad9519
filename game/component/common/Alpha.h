// Fades a canvas group (a menu window, the pop-up ruby counter) in and out on
// real time, so the fades play while the game clock is stopped. Show and Hide
// are timed sequences: await them to know when a fade has finished.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace App::Component::Common {

// A canvas group's fade in and out (the dimming backdrop is `Fader`). The name
// is the one the game's design gives it.
class Alpha : public engine::Component {
  public:
    static constexpr float kFadeTime = 0.3f;

    // To alpha 1 over 0.3 s, even when already there.
    engine::Task Show();
    // To alpha 0 over 0.3 s; finishes at once, without waiting a frame, when already at 0.
    engine::Task Hide();
    void SetAlpha(float alpha);

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    engine::CanvasGroup* Group();
    engine::Tween FadeTo(float alpha);

    engine::Ref<engine::CanvasGroup> _group;
    engine::Tween _fade;
};

}  // namespace App::Component::Common
