// The count-down text's format and count.
#include "game/component/common/TextTimer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace App::Component::Common {

void TextTimer::Awake() {
    _timerText = Object()->GetComponent<engine::Text>();
    Stop();
    SetTextValue(0);
}

void TextTimer::OnDestroy() {
    Stop();
}

engine::Text* TextTimer::TextOf() {
    if (!_timerText) _timerText = Object()->GetComponent<engine::Text>();
    return _timerText.Get();
}

std::string TextTimer::Format(int seconds) {
    if (seconds < 0) seconds = 0;
    const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    char buffer[32];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, rest);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
    return buffer;
}

void TextTimer::SetTextValue(float delta) {
    current = static_cast<int>(std::ceil(delta));
    if (engine::Text* text = TextOf()) text->SetText(Format(current));
}

void TextTimer::Stop() {
    _valueTween.Kill();
    _valueTween = {};
}

void TextTimer::SetStartValue(int value) {
    Stop();
    SetTextValue(static_cast<float>(value));
}

void TextTimer::SetValue(int value) {
    Stop();
    const int from = current;
    if (from == value) {
        // Nothing to count: complete at once, without a tween that would stay
        // active until the next tween update.
        SetTextValue(static_cast<float>(value));
        return;
    }
    _valueTween = engine::Tweens::ToFloat([from] { return static_cast<float>(from); },
                                          [this](float v) { SetTextValue(v); }, static_cast<float>(value),
                                          static_cast<float>(std::abs(from - value)))
                      .SetTarget(this);
}

bool TextTimer::IsComplete() const {
    return !_valueTween.IsActive();
}

}  // namespace App::Component::Common
