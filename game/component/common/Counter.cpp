// The animated number's count.
#include "game/component/common/Counter.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace App::Component::Common {

void Counter::Awake() {
    _text = Object()->GetComponent<engine::Text>();
    SetTextValue(0);
}

engine::Text* Counter::TextOf() {
    // Looked up on use too: a window may set its counter before the counter's
    // object has ever been active.
    if (!_text) _text = Object()->GetComponent<engine::Text>();
    return _text.Get();
}

void Counter::SetStartValue(int startValue) {
    SetTextValue(static_cast<float>(startValue));
}

void Counter::SetTextValue(float valueData) {
    // The float nearest a large int lies past it (2147483647 becomes 2^31),
    // where a plain conversion is undefined: such values stop at the ends.
    constexpr float top = 2147483648.0f;
    if (std::isnan(valueData))
        _value = 0;
    else if (valueData >= top)
        _value = std::numeric_limits<int>::max();
    else if (valueData < -top)
        _value = std::numeric_limits<int>::min();
    else
        _value = static_cast<int>(valueData);
    if (engine::Text* text = TextOf()) text->SetText(std::to_string(_value));
}

void Counter::SetValue(int valueData) {
    _valueTween.Kill();
    _valueTween =
        engine::Tweens::ToFloat([this] { return static_cast<float>(_value); },
                                [this](float v) { SetTextValue(v); }, static_cast<float>(valueData), stepTime)
            .SetUpdate(engine::UpdateType::Late)
            .SetUnscaled(isIndependentUpdate)
            .SetTarget(this);
}

}  // namespace App::Component::Common
