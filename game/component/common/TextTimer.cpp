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
    _beat.Kill();
}

engine::Text* TextTimer::TextOf() {
    if (!_timerText) _timerText = Object()->GetComponent<engine::Text>();
    return _timerText.Get();
}

// 125 gives "02:05" and 3725 gives "01:02:05"; a negative count reads as zero.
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
    const int before = current;
    // Rounding up keeps a second on show until it has fully passed: 4.2 reads as 5, and 0 appears
    // only at the very end.
    current = static_cast<int>(std::ceil(delta));
    if (engine::Text* text = TextOf()) text->SetText(Format(current));
    Warn(current, before);
}

// Called on every tween step, so `before` tells a new second from a repeat of the same one, and
// only a new second starts a beat.
void TextTimer::Warn(int seconds, int before) {
    engine::Text* text = TextOf();
    // Warned down to 1 second; 00:00 keeps the warning it was reached with.
    const bool warn = warnBelow > 0 && seconds <= warnBelow && (seconds > 0 || _warning);
    if (warn != _warning && text) {
        // Saved only as the warning begins; later the text already has the warning colour. The
        // alpha is left as it is both ways.
        if (warn) _ownColor = text->color;
        const engine::Color shown = warn ? warnColor : _ownColor;
        text->color = {shown.r, shown.g, shown.b, text->color.a};
    }
    if (warn && seconds > 0 && seconds != before) {
        // One beat per second shown: it swells and settles within a third of it.
        engine::SceneObject* o = Object();
        _beat.Kill();
        // A beat cut short may leave the element enlarged, so the next one starts from full size
        // again.
        o->SetLocalScale({1, 1, 1});
        _beat = engine::Tweens::Scale(o, 1.12f, 0.12f).SetLoops(2, engine::LoopType::Yoyo).SetTarget(this);
    } else if (!warn && _warning) {
        _beat.Kill();
        Object()->SetLocalScale({1, 1, 1});
    }
    _warning = warn;
}

void TextTimer::Stop() {
    _valueTween.Kill();
    _valueTween = {};
}

void TextTimer::SetStartValue(int value) {
    Stop();
    SetTextValue(static_cast<float>(value));
}

// Counts up or down from the number on show, taking as many seconds as the difference: 90 to 0
// lasts 90 s. A count stopped at 4.2 goes on from 5, since `current` holds whole seconds.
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

// Also true when no count was started or when Stop ended it early, so it doesn't prove that the
// target was reached.
bool TextTimer::IsComplete() const {
    return !_valueTween.IsActive();
}

}  // namespace App::Component::Common
