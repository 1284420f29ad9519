// The banner's slides.
#include "game/component/game/LayerInfo.h"

#include <cstdio>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/component/common/Fader.h"

namespace App::Component::Game {

void LayerInfo::Awake() {
    _transform = Object();
    _transform->SetLocalPosition({startPosition.x, startPosition.y, 0});
}

std::string LayerInfo::MinutesSeconds(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return buffer;
}

void LayerInfo::SetTurns(int levelTurn) {
    if (engine::Text* text = infoText.Get()) text->SetText(std::to_string(levelTurn));
}

void LayerInfo::SetTime(int levelTime) {
    if (engine::Text* text = infoText.Get()) text->SetText(MinutesSeconds(levelTime));
}

engine::Task LayerInfo::SlideTo(engine::Vec2 to, bool in) {
    engine::Tween slide = engine::Tweens::LocalMove(_transform, {to.x, to.y, 0}, duration)
                              .SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack);
    co_await slide.WaitForCompletion();
}

engine::Task LayerInfo::Show() {
    if (auto* backdrop = fader.Get()) backdrop->Show();
    _transform->SetAsLastSibling();
    co_await SlideTo(showPosition, true);
    co_await engine::WaitForSeconds(freezeTime);
    co_await Hide();
}

engine::Task LayerInfo::Hide() {
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    co_await SlideTo(hidePosition, false);
}

}  // namespace App::Component::Game
