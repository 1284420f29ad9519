// The new-achievement banner: filling, dropping in, staying and leaving.
#include "game/component/game/NewAchievement.h"

#include <algorithm>

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Fader.h"

namespace App::Component::Game {

void NewAchievement::Awake() {
    Park({});
}

void NewAchievement::OnEnable() {
    Listen(engine::UiSystem::OnScreenResized, &NewAchievement::Park);
}

engine::Vec2 NewAchievement::StartPosition() const {
    const engine::Canvas* canvas = engine::Canvas::Of(Object());
    const float half = (canvas ? canvas->Size().y : engine::Canvas::kReferenceSize.y) * 0.5f;
    return {0, half + kParkMargin};
}

engine::Vec2 NewAchievement::HidePosition() const {
    return {0, -StartPosition().y};
}

void NewAchievement::Park(engine::Vec2) {
    if (_isShow) return;
    const engine::Vec2 away = HidePosition();
    Object()->SetLocalPosition({away.x, away.y, Object()->LocalPosition().z});
}

void NewAchievement::SetData(const App::Entity::Achievement& achievement, int level) {
    if (achievement.levels.empty()) return;
    const int tier = std::clamp(level, 0, static_cast<int>(achievement.levels.size()) - 1);
    if (auto* icon = iconImage.Get()) {
        const auto sprite = achievement.GetIcon(tier);
        // Without its picture the tier shows no plain square in its place.
        icon->sprite = sprite.value_or(std::string());
        icon->SetEnabled(sprite.has_value());
    }
    if (auto* name = localizedNameText.Get(); name && achievement.localizedName)
        name->SetAsset(*achievement.localizedName);
    if (auto* goal = localizedDescriptionText.Get(); goal && achievement.localizedDescription) {
        // The argument first, so that the text is never made without it.
        goal->SetArguments({engine::Localization::Instance().FormatNumber(achievement.GetGoal(tier))});
        goal->SetAsset(*achievement.localizedDescription);
    }
}

void NewAchievement::Show() {
    _isShow = true;
    _closing = false;
    StopCoroutine(_open);
    StopCoroutine(_close);
    _move.Kill();
    const engine::Vec2 start = StartPosition();
    Object()->SetLocalPosition({start.x, start.y, 0});
    // The light of an earlier announcement finishes its turn at once.
    if (_effect.IsActive()) _effect.Complete();
    _open = StartCoroutine(Open(), "new achievement open");
}

void NewAchievement::ListenToBackdrop(bool on) {
    Common::Fader* backdrop = fader.Get();
    if (!on || !backdrop || !backdrop->button) {
        _backdropTap.Reset();
        return;
    }
    // Never twice: a new subscription replaces the last, so one tap sends it away once.
    _backdropTap = backdrop->Clicks().Subscribe(this, &NewAchievement::Hide);
}

engine::Task NewAchievement::Open() {
    if (auto* backdrop = fader.Get()) backdrop->Show();
    ListenToBackdrop(true);
    Object()->SetAsLastSibling();
    _move = engine::Tweens::LocalMove(Object(), {0, 0, 0}, kDuration).SetEase(engine::Ease::OutBack);
    co_await _move.WaitForCompletion();

    if (auto* light = effectImage.Get()) {
        // A whole turn each time, from where the light stands.
        light->SetLocalEulerAngles({0, 0, 0});
        _effect =
            engine::Tweens::LocalRotate(light, {0, 0, 360}, kFreezeTime, engine::RotateMode::FastBeyond360)
                .SetTarget(light);
    }
    co_await engine::WaitForSeconds(kFreezeTime);
    _close = StartCoroutine(Close(), "new achievement close");
}

void NewAchievement::Hide() {
    if (!_isShow || _closing) return;
    // The light goes on turning by itself.
    StopCoroutine(_open);
    _move.Kill();
    _close = StartCoroutine(Close(), "new achievement close");
}

engine::Task NewAchievement::Close() {
    _closing = true;
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    ListenToBackdrop(false);  // the backdrop dropped it already, unless it is gone
    const engine::Vec2 away = HidePosition();
    _move = engine::Tweens::LocalMove(Object(), {away.x, away.y, 0}, kDuration).SetEase(engine::Ease::InBack);
    co_await _move.WaitForCompletion();
    _isShow = false;
    _closing = false;
}

void NewAchievement::OnDisable() {
    // Put away while showing (the scene goes): nothing waits for it any more,
    // and no listener stays behind on a backdrop that outlives it.
    ListenToBackdrop(false);
    _move.Kill();
    _isShow = false;
    _closing = false;
}

}  // namespace App::Component::Game
