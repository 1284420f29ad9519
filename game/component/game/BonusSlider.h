// The score multiplier of a level with bonus: a bar with the multiplier on
// it. After each found pair the bar jumps to full, stays there `timeFreeze`
// seconds and then drains to empty over the level's hold time plus its down
// time. While the bar is at or above the hold mark the multiplier holds its
// value; below the mark it falls in proportion to the bar, reaching 1 when
// the bar is empty. The panel is faded in exactly while the multiplier is
// above 1. The game manager decides how play moves the multiplier and drives
// the bar through the operations below; this class only keeps the bar.
//
// The bar's position runs from its maximum (full) to 0 (empty). On a level
// without bonus the panel removes its own scene object when the level is set;
// on a level whose multiplier starts at 0 the bar never drains and the
// multiplier stays off. The multiplier's fall below the mark and a pair's
// increment are the rules' own (App::Model::Multiplier).
#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/component/common/Pool.h"
#include "game/entity/Level.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace App::Component::Game {

// The score multiplier's bar. The name is the one the game's design gives it.
class BonusSlider : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::Image> freeze;      // frost overlay while the freeze booster holds the bar
    engine::Ref<engine::Slider> slider;     // the bar
    engine::Ref<engine::SceneObject> fill;  // the bar's fill area
    engine::Ref<engine::SceneObject> red;   // overlay sized to the fill area's width
    engine::Ref<engine::Image> mask;        // filled by the hold zone's share of the bar
    engine::Ref<engine::Text> text;         // the multiplier
    engine::Ref<App::Component::Common::Pool> bonusPool;  // BonusEffect labels
    float timeFreeze = 0.2f;                              // seconds the bar stays full before draining
    float timeBonus = 1.0f;  // seconds of the falling part; the level's down time
    float timeStart = 0.5f;  // seconds of the holding part; the level's hold time

    // The multiplier shown now.
    float value = 2.0f;

    // Sets the bar up from the level, or removes the panel on a level without bonus.
    void SetLevel(const App::Entity::Level& level);
    // Refills the bar and, after `timeFreeze`, drains it (the refill-and-drain sequence).
    void StartBonus();
    // End of play: stops every refill-and-drain sequence and pauses the drain.
    void StopBonus();
    // Pause, resume or kill the drain.
    void Pause();
    void Play();
    void Kill();
    // The freeze booster: the drain stops where it stands and the frost shows.
    void Freeze();
    // The frost fades out.
    void UnFreeze();
    // The bar is empty.
    bool IsStopped() const;
    // The bar is at or above the hold mark.
    bool IsStarted() const;
    // What a found pair adds to the multiplier now (App::Model::Multiplier).
    float Increment() const;
    // Sets the multiplier (and the value it holds at and above the mark).
    void SetValue(float bonusValue);
    // Adds to the multiplier, with the rising label when the addition is above 0.
    void AddValue(float bonusValue);
    // Sizes the `red` overlay to the width of the fill area.
    void Change();
    // While its tutorial explains it, the panel shows at once (the game clock,
    // which its fades run on, stands still meanwhile), with the multiplier it
    // starts from; afterwards it stands as the multiplier says again.
    void ShowExplained(bool explained);

    // The hold mark as a bar position, and the value held at and above it.
    float HoldValue() const { return _holdValue; }
    float StartValue() const { return _startValue; }
    bool IsShown() const { return _isShow; }
    // The running drain, or an inactive handle.
    const engine::Tween& SlideTween() const { return _slideTween; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // The drain, paused at the end of play, would otherwise outlive the bar
    // and stay with the tween service for the rest of the run.
    void OnDestroy() override;

  private:
    engine::Task UpdateBonus();
    engine::Task ShowAddBonus(float bonusValue);
    void Recompute();
    void ShowText();
    void FadePanel(float alpha);
    void FadeFrost(float alpha, float duration);

    engine::Ref<engine::SceneObject> _effectCanvas;
    engine::Tween _slideTween;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _startValue = 0;
    float _holdValue = 0;
    engine::Coroutine _updateBonus;
    std::vector<engine::Coroutine> _refills;
    bool _isShow = false;
    // The freeze booster stopped the drain, and no turn has moved it since: a
    // drain that a refill under way starts now starts paused.
    bool _frozen = false;
    engine::Tween _panelFade;
    engine::Tween _frostFade;
};

}  // namespace App::Component::Game
