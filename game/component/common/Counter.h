// An animated whole number in a text: the score and goal of the level screen,
// the counters of the result windows and the floating tile scores. A new
// number is counted to from the one shown, over `stepTime` seconds, in the
// late phase; on real time when `isIndependentUpdate` is set (so a result
// window counts while the game clock is stopped), else on the game clock.
//
// The shown number is the count truncated towards zero, so a rising count
// shows each number only once it has been fully reached, and the last step
// shows the target exactly. A new target retargets from where the count
// stands, so two quick scores never end below the latest one.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace App::Component::Common {

class Counter : public engine::Component {
  public:
    // Settings.
    float stepTime = 0.5f;
    bool isIndependentUpdate = false;

    // Shows `startValue` at once. A count under way is left running and may
    // overwrite it on its next step.
    void SetStartValue(int startValue);
    // Counts from the number shown to `valueData`, replacing a count under way.
    void SetValue(int valueData);
    // Shows `valueData` truncated towards zero, at once.
    void SetTextValue(float valueData);

    // The number shown now.
    int Value() const { return _value; }
    // Whether a count is under way.
    bool IsCounting() const { return _valueTween.IsActive(); }

  protected:
    void Awake() override;

  private:
    engine::Text* TextOf();

    int _value = 0;
    engine::Tween _valueTween;
    engine::Ref<engine::Text> _text;
};

}  // namespace App::Component::Common
