// A banner of the level screen that slides in, stays a moment and slides out:
// before play it announces the limit (the number of turns, or the seconds as
// mm:ss), after play the defeat or the success. With a backdrop set, the
// backdrop dims the screen while the banner is in.
//
// The positions are local positions of the banner's object; the banner puts
// itself at `startPosition` when it is first active, so a scene sets the
// positions before activating it. Every slide and wait runs on the game clock.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace App::Component::Common {
class Fader;
}

namespace App::Component::Game {

// A banner of the level screen (limit, defeat, success). The name is the one
// the game's design gives it.
class LayerInfo : public engine::Component {
  public:
    // Settings.
    engine::Ref<App::Component::Common::Fader> fader;  // may be empty
    float duration = 1.0f;                             // seconds of each slide
    float freezeTime = 3.0f;                           // seconds the banner stays in
    engine::Vec2 startPosition{};
    engine::Vec2 showPosition{};
    engine::Vec2 hidePosition{};
    engine::Ref<engine::Text> infoText;
    // When set, the x of the start and hide positions keeps its sign and is
    // made the canvas width plus `parkMargin` plus the band's bleed, now and
    // whenever the window changes size: a banner parked off screen stays off
    // screen however wide the canvas grows. The band (stretched across the
    // canvas) is then also made wider than the canvas on both sides by more
    // than the slides swing past their ends (out-back and in-back go about a
    // tenth of the way beyond), so no edge of it shows on screen while it
    // arrives, stays or leaves.
    bool parkBeyondCanvas = false;
    float parkMargin = 200;

    // Slides in (out-back), stays `freezeTime`, then runs Hide.
    engine::Task Show();
    // Slides out (in-back).
    engine::Task Hide();
    // Leaves at once for its hide position (a stopped Show): no slide, the
    // backdrop taken away.
    void PutAway();
    // The banner's number: turns in decimal, seconds as mm:ss (hours are
    // never shown here).
    void SetTurns(int levelTurn);
    void SetTime(int levelTime);

    // mm:ss of a number of seconds, the hours dropped; a negative amount shows 00:00.
    static std::string MinutesSeconds(int seconds);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Task SlideTo(engine::Vec2 to, bool in);
    void Park(engine::Vec2 screenPixels);
    void FitParking();
    // Units the band reaches beyond each side of a canvas this wide.
    float Bleed(float canvasWidth) const;

    enum class Where { Start, Moving, Shown, Hidden };
    Where _where = Where::Start;
    engine::Tween _slide;
};

}  // namespace App::Component::Game
