// The multiplier bar: set-up, refill and drain, the multiplier's fall below
// the hold mark, the frost and the rising label.
#include "game/component/game/BonusSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/BonusEffect.h"
#include "game/managers/GameManager.h"
#include "game/model/Multiplier.h"

namespace App::Component::Game {

using App::Managers::GameManager;
using App::Model::Multiplier;

void BonusSlider::Awake() {
    // A duration of 0 takes the direct path in FadeFrost(), so the frost is already clear when
    // Awake() returns, with no tween left running.
    FadeFrost(0, 0);
    _canvasGroup = Object()->GetComponent<engine::CanvasGroup>();
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
}

void BonusSlider::OnEnable() {
    Listen(GameManager::OnSetLevel, &BonusSlider::SetLevel);
}

void BonusSlider::OnDestroy() {
    _slideTween.Kill();
    _panelFade.Kill();
    _frostFade.Kill();
}

void BonusSlider::Start() {
    if (auto* overlay = red.Get()) overlay->EnsureRect().anchorMin = {1, 0};
    Change();
}

void BonusSlider::Change() {
    engine::SceneObject* overlay = red.Get();
    engine::SceneObject* area = fill.Get();
    if (!overlay || !area) return;
    overlay->EnsureRect().sizeDelta = {engine::UiLayout::LocalRect(area).w, 0};
}

// The order matters here: the two times feed the hold share, the share sets the mask, and the mask
// gives the hold mark that Recompute() and Increment() measure the bar against. The bar's own
// position is not touched.
void BonusSlider::SetLevel(const App::Entity::Level& level) {
    if (!level.hasBonus) {
        // Ends the subscription first, so a later OnSetLevel can't reach a bar that is on its way
        // out.
        StopListening();
        engine::SceneObject::Destroy(Object());
        return;
    }
    timeBonus = level.bonusDownTime;
    timeStart = level.bonusHoldTime;
    _panelFade.Kill();
    // Starts from full alpha, so the fade begun by SetValue() below leaves a panel above 1 as it
    // is and takes one at 1 or less out of view.
    if (auto* group = _canvasGroup.Get()) group->alpha = 1;

    const float holdShare = Multiplier::HoldShare(timeStart, timeBonus);
    float maskFill = engine::Clamp01(holdShare);
    if (auto* zone = mask.Get()) {
        zone->SetFillAmount(holdShare);
        // Read back from the image, so the mark follows the fill it really holds; without a mask
        // the clamped share is used.
        maskFill = zone->FillAmount();
    }
    const float maximum = slider ? slider->maxValue : 1.0f;
    _holdValue = Multiplier::HoldMark(maximum, maskFill);
    SetValue(level.bonusStartValue);
}

void BonusSlider::ShowExplained(bool explained) {
    _panelFade.Kill();
    if (auto* group = _canvasGroup.Get()) group->alpha = explained || _isShow ? 1.0f : 0.0f;
    if (explained) ShowText();
}

void BonusSlider::FadePanel(float alpha) {
    _panelFade.Kill();
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // The tween's callbacks run on later frames, so they hold a checked reference instead of the
    // raw pointer.
    engine::Ref<engine::CanvasGroup> ref = group;
    _panelFade = engine::Tweens::ToFloat([ref] { return ref ? ref->alpha : 0.0f; },
                                         [ref](float a) {
                                             if (ref) ref->alpha = a;
                                         },
                                         alpha, 0.2f)
                     .SetTarget(this);
}

void BonusSlider::FadeFrost(float alpha, float duration) {
    _frostFade.Kill();
    engine::Image* frost = freeze.Get();
    if (!frost) return;
    if (duration <= 0) {
        frost->SetAlpha(alpha);
        return;
    }
    _frostFade = engine::Tweens::Fade(frost, alpha, duration).SetTarget(this);
}

void BonusSlider::ShowText() {
    if (engine::Text* label = text.Get())
        label->SetText(engine::Localization::Instance().FormatNumber(static_cast<double>(value), 1));
}

void BonusSlider::SetValue(float bonusValue) {
    _isShow = bonusValue > 1;
    FadePanel(bonusValue > 1 ? 1.0f : 0.0f);
    value = bonusValue;
    // Recompute() derives the multiplier from this held value, so setting `value` alone would be
    // undone at the next step of the drain.
    _startValue = bonusValue;
    ShowText();
}

// The sum starts from the multiplier as it stands, not from the held one: if 2 has fallen to 1.5,
// adding 0.5 makes 2 the new held value. A negative amount lowers it without a label.
void BonusSlider::AddValue(float bonusValue) {
    if (bonusValue > 0) StartCoroutine(ShowAddBonus(bonusValue), "bonus label");
    SetValue(value + bonusValue);
}

void BonusSlider::StartBonus() {
    _frozen = false;
    // Drops the handles of finished refills so the list doesn't grow with every pair. Refills
    // still running are left alone and may overlap with the new one.
    std::erase_if(_refills, [](const engine::Coroutine& c) { return !c.IsRunning(); });
    _updateBonus = StartCoroutine(UpdateBonus(), "bonus refill");
    if (_updateBonus.IsRunning()) _refills.push_back(_updateBonus);
}

void BonusSlider::StopBonus() {
    // Every refill under way stops, not only the latest: an older one still
    // in its full-bar wait would otherwise start a drain after the end.
    for (auto& refill : _refills)
        if (refill.IsRunning()) StopCoroutine(refill);
    _refills.clear();
    _updateBonus = {};
    Pause();
}

engine::Task BonusSlider::UpdateBonus() {
    // A multiplier of 0 or less ends the refill before the bar is moved.
    if (!(value > 0)) co_return;
    engine::Ref<engine::Slider> bar = slider;
    if (bar) bar->SetValue(bar->maxValue);
    co_await engine::WaitForSeconds(timeFreeze);
    // Overlapping refills each get here after their own wait; killing the previous drain leaves
    // just one tween writing the bar. With the default settings the new one lasts 0.5 + 1.0 = 1.5
    // s.
    _slideTween.Kill();
    // The slider may have gone during the wait.
    if (!bar) co_return;
    _slideTween = engine::Tweens::ToFloat([bar] { return bar ? bar->Value() : 0.0f; },
                                          [bar](float v) {
                                              if (bar) bar->SetValue(v);
                                          },
                                          0.0f, timeStart + timeBonus)
                      .OnUpdate([this] { Recompute(); })
                      .SetTarget(this);
    // A freeze that came during the wait could not pause this drain, which did not exist yet; the
    // flag carries it over.
    if (_frozen) _slideTween.Pause();
}

// Runs at each update of the drain and works from the bar's position and the held value, not from
// the last result, so no error builds up.
void BonusSlider::Recompute() {
    const float p = slider ? slider->Value() : 0.0f;
    value = Multiplier::ValueAt(p, _holdValue, _startValue);
    // The flag lets the fade-out start once; otherwise every further update would kill and restart
    // it.
    if (value <= 1 && _isShow) {
        _isShow = false;
        FadePanel(0);
    }
    ShowText();
}

void BonusSlider::Pause() {
    _slideTween.Pause();
}

void BonusSlider::Play() {
    _frozen = false;
    _slideTween.Play();
}

void BonusSlider::Kill() {
    _slideTween.Kill();
}

void BonusSlider::Freeze() {
    _frozen = true;
    Pause();
    FadeFrost(1, 0.2f);
}

// Clears only the frost. The drain stays paused, and `_frozen` set, until Play() or StartBonus().
void BonusSlider::UnFreeze() {
    FadeFrost(0, 0.2f);
}

// Without a slider the bar counts as stopped and not started. Between 0 and the hold mark both
// queries are false.
bool BonusSlider::IsStopped() const {
    return !slider || slider->Value() <= 0;
}

bool BonusSlider::IsStarted() const {
    return slider && slider->Value() >= _holdValue;
}

float BonusSlider::Increment() const {
    return slider ? Multiplier::Increment(slider->Value(), _holdValue) : 0.0f;
}

engine::Task BonusSlider::ShowAddBonus(float bonusValue) {
    // Over the bar's middle.
    const engine::Vec2 at = slider ? engine::Canvas::WorldPointOf(slider->Object()) : engine::Vec2{};
    // The rise runs as a coroutine of the label's own component, and its handle goes back to
    // FlyingLabel::Show; a label without a BonusEffect gives an empty handle.
    engine::Task shown = Common::FlyingLabel::Show(
        bonusPool, _effectCanvas, at, [bonusValue](engine::SceneObject& label) -> engine::Coroutine {
            auto* effect = label.GetComponent<BonusEffect>();
            return effect ? effect->StartCoroutine(effect->Show(bonusValue), "bonus label show")
                          : engine::Coroutine();
        });
    co_await shown;
}

}  // namespace App::Component::Game
