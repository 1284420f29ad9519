// A count-down text in minutes and seconds (the time limit of a level, the
// wait for the daily gift). The text shows the seconds left rounded up, so a
// second stays on the display until it has fully run out and 00:00 shows only
// at the very end: 90 shows 01:30, 59.2 shows 01:00. From an hour on the hours
// are shown in front (01:02:05).
//
// A count runs on the game clock in the normal update phase, one second of
// display per second of game time, so it stands still while the clock is
// stopped (the pause window, a tutorial).
//
// A warning for the last seconds (`warnBelow`, off by default): while the
// display shows from `warnBelow` seconds down to 1, the text takes
// `warnColor` and gives a short beat (a swell and back) at every new second;
// 00:00 keeps the colour; once more is shown (extra seconds landed) it
// returns to its own colour.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace App::Component::Common {

class TextTimer : public engine::Component {
  public:
    // The whole number of seconds last shown.
    int current = 0;
    // Settings: the seconds from which the display warns (0: never), and its
    // colour meanwhile (the palette's warm red).
    int warnBelow = 0;
    engine::Color warnColor = engine::Color::Hex(0xEF5A45);

    bool IsWarning() const { return _warning; }

    // Stops any count and shows `value`.
    void SetStartValue(int value);
    // Counts from `current` to `value`, lasting |current - value| seconds; a
    // zero difference is complete at once.
    void SetValue(int value);
    // Whether no count is running.
    bool IsComplete() const;
    // Shows `delta` seconds, rounded up to a whole second.
    void SetTextValue(float delta);
    // Stops a count under way where it stands.
    void Stop();

    // "mm:ss" under an hour, "hh:mm:ss" from an hour on; a negative amount
    // shows as 00:00.
    static std::string Format(int seconds);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Text* TextOf();
    void Warn(int seconds, int before);

    engine::Ref<engine::Text> _timerText;
    engine::Tween _valueTween;
    engine::Tween _beat;
    bool _warning = false;
    engine::Color _ownColor = engine::Color::White();
};

}  // namespace App::Component::Common
