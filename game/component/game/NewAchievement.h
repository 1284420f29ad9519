// The banner of the level scene that announces a newly earned achievement
// tier: the tier's picture, the achievement's name and its goal text with the
// tier's goal filled in (written in the player's language: 2.5 or 2,5).
//
// `Show()` drops it in from above over the shared backdrop (0.5 s, out-back),
// turns the light behind the picture once while it stays (3 s), and sends it
// away downwards (0.5 s, in-back); all on the game clock. A tap on the
// backdrop, or Escape, sends it away at once; once it is leaving, neither does
// anything more. `IsShow()` answers true from `Show()` until it has left, so
// the achievement check can announce several tiers one after another.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/entity/Achievement.h"

namespace engine {
class Image;
class LocalizedText;
}  // namespace engine

namespace App::Component::Common {
class Fader;
}

namespace App::Component::Game {

class NewAchievement : public engine::Component {
  public:
    // Settings.
    engine::Ref<Common::Fader> fader;
    engine::Ref<engine::SceneObject> effectImage;  // the light, turned during the stay
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::LocalizedText> localizedNameText;
    engine::Ref<engine::LocalizedText> localizedDescriptionText;  // one placeholder: the goal

    // Fills the banner for tier `level` of `achievement` (an index outside
    // its tiers is taken as the nearest tier).
    void SetData(const App::Entity::Achievement& achievement, int level);
    void Show();
    // Sends the banner away at once (the backdrop's click while it shows).
    void Hide();
    bool IsShow() const { return _isShow; }

    // Where it waits to drop in and where it goes when it leaves: beyond the
    // top and the bottom edge of its canvas, however tall the window (it
    // waits there again after a resize).
    engine::Vec2 StartPosition() const;
    engine::Vec2 HidePosition() const;
    static constexpr float kDuration = 0.5f;
    static constexpr float kFreezeTime = 3.0f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // How far beyond the canvas's edge its centre waits: more than half the
    // banner with its ribbon.
    static constexpr float kParkMargin = 600;
    void Park(engine::Vec2 screenPixels);
    engine::Task Open();
    engine::Task Close();
    void ListenToBackdrop(bool on);

    bool _isShow = false;
    bool _closing = false;
    engine::Subscription _backdropTap;  // the backdrop's click, while shown
    engine::Coroutine _open, _close;
    engine::Tween _move;
    engine::Tween _effect;
};

}  // namespace App::Component::Game
