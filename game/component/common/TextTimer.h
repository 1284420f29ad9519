// A count-down text in minutes and seconds (the time limit of a level, the
// wait for the daily gift). The text shows the seconds left rounded up, so a
// second stays on the display until it has fully run out and 00:00 shows only
// at the very end: 90 shows 01:30, 59.2 shows 01:00. From an hour on the hours
// are shown in front (01:02:05).
//
// A count runs on the game clock in the normal update phase, one second of
// display per second of game time, so it stands still while the clock is
// stopped (the pause window, a tutorial).
#pragma once

#include <string>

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

    engine::Ref<engine::Text> _timerText;
    engine::Tween _valueTween;
};

}  // namespace App::Component::Common
