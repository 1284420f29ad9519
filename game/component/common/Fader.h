// The backdrop under every pop-up: a full-screen image that dims what lies
// behind, swallows taps on it while shown, and turns a tap on it or a press of
// Escape into one click of its button (Enter and Space too, while its "tap to
// continue" hint shows). Windows that use it listen to `Clicks()` (the
// clicks of `button` while it is shown) after `Show()`; `Hide()` drops every
// such listener, so each opening registers afresh. The fades run on real time in the late
// phase, so they play while the game clock is stopped.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace App::Component::Common {

// The pop-ups' dimming backdrop (it does not fade anything but itself: fading
// a window is `Alpha`'s). The name is the one the game's design gives it.
class Fader : public engine::Component {
  public:
    // Settings.
    float hideFade = 0;
    float showFade = 0.5f;
    float fadeTime = 0.1f;
    // The "tap to continue" hint shown over the backdrop on request.
    engine::Ref<engine::SceneObject> continueText;

    // The click target over the backdrop, taken from the backdrop's own object.
    engine::Ref<engine::Button> button;

    // The clicks of `button` for the windows that use the backdrop; Hide()
    // ends every subscription to them.
    engine::InstanceEvent<void()>& Clicks() { return _clicks; }

    // Draws the backdrop above its siblings, makes it catch taps and fades it in.
    void Show();
    // Shows the backdrop darker (or lighter) than `showFade`, for a window
    // that must hide what is beneath it.
    void Show(float alpha);
    // Hides the hint, drops every click listener, fades out and lets taps through.
    void Hide();
    void ShowText();
    // The "tap to continue" hint shows: Enter and Space then click as a tap does.
    bool HintShown() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void FadeTo(float alpha);

    // Only the backdrop may end its windows' listeners.
    class WindowClicks : public engine::InstanceEvent<void()> {
        friend class Fader;
    };

    engine::Ref<engine::Image> _image;
    engine::Tween _fade;
    engine::Subscription _buttonClick;  // the backdrop's own, passing clicks on to _clicks
    WindowClicks _clicks;
};

}  // namespace App::Component::Common
