// The banner's slides.
#include "game/component/game/LayerInfo.h"

#include <cstdio>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Fader.h"

namespace App::Component::Game {

// Moves a banner between its start, shown and hidden positions and records in _where which one it
// has reached. Show runs a whole visit: slide in, wait, then Hide for the way out; PutAway ends a
// visit without a slide. SlideTo marks the banner as moving while its tween runs, and Park relies
// on that mark after a resize. FitParking refreshes the off-screen positions and has to run before
// they are used.
void LayerInfo::Awake() {
    FitParking();
    Object()->SetLocalPosition({startPosition.x, startPosition.y, 0});
}

void LayerInfo::OnEnable() {
    Listen(engine::UiSystem::OnScreenResized, &LayerInfo::Park);
}

void LayerInfo::FitParking() {
    if (!parkBeyondCanvas) return;
    engine::Canvas* canvas = engine::Canvas::Of(Object());
    if (!canvas) return;
    const float width = canvas->Size().x;
    const float bleed = Bleed(width);
    Object()->EnsureRect().sizeDelta.x = 2 * bleed;
    const float away = width + parkMargin + bleed;
    // Keeps just the sign of x, so repeated calls give the same result; an x of 0 goes to the
    // positive side. For a canvas 1000 wide and a margin of 200 the bleed is 250 and x becomes
    // 1450 or -1450.
    startPosition.x = startPosition.x < 0 ? -away : away;
    hidePosition.x = hidePosition.x < 0 ? -away : away;
}

float LayerInfo::Bleed(float canvasWidth) const {
    // The swing beyond an end is a tenth of the slide, which is the canvas
    // width plus the margin plus this bleed: 0.15 W + 50 stays ahead of it.
    return 0.15f * canvasWidth + 0.25f * parkMargin + 50;
}

void LayerInfo::Park(engine::Vec2) {
    FitParking();
    // A shown or moving banner keeps its position, so a resize does not make it jump; its width
    // has been refitted all the same.
    if (_where == Where::Start) Object()->SetLocalPosition({startPosition.x, startPosition.y, 0});
    if (_where == Where::Hidden) Object()->SetLocalPosition({hidePosition.x, hidePosition.y, 0});
}

std::string LayerInfo::MinutesSeconds(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[16];
    // The minutes wrap at 60: 3725 s is 62 minutes and 5 seconds and prints 02:05.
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
    FitParking();
    // The target was copied by the caller before FitParking ran, so its x is read afresh.
    if (!in) to.x = hidePosition.x;
    _where = Where::Moving;
    _slide = engine::Tweens::LocalMove(Object(), {to.x, to.y, 0}, duration)
                 .SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack);
    co_await _slide.WaitForCompletion();
    _where = in ? Where::Shown : Where::Hidden;
}

engine::Task LayerInfo::Show() {
    if (auto* backdrop = fader.Get()) backdrop->Show();
    Object()->SetAsLastSibling();
    co_await SlideTo(showPosition, true);
    co_await engine::WaitForSeconds(freezeTime);
    co_await Hide();
}

void LayerInfo::PutAway() {
    // Killed before the position is set, or the tween would go on moving the banner. A Show in its
    // freeze wait is not ended by this and would still run Hide, so it must be stopped separately.
    _slide.Kill();
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    FitParking();
    Object()->SetLocalPosition({hidePosition.x, hidePosition.y, 0});
    _where = Where::Hidden;
}

engine::Task LayerInfo::Hide() {
    // The backdrop begins to leave together with the banner, not after the slide.
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    co_await SlideTo(hidePosition, false);
}

}  // namespace App::Component::Game
