// The pop-up backdrop: fades, tap catching and Escape as a click.
#include "game/component/common/Fader.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"

namespace App::Component::Common {

void Fader::Awake() {
    button = Object()->GetComponent<engine::Button>();
    // The backdrop covers the screen: the keyboard focus never stops on it
    // (no ring around it could be seen); Escape and Enter reach it instead.
    if (button) {
        button->focusable = false;
        _buttonClick = button->onClick.Subscribe([this] { _clicks(); });
    }
    _image = Object()->GetComponent<engine::Image>();
    // Hidden from the start: invisible, and letting taps through to the scene
    // beneath (an invisible backdrop that swallowed taps would freeze the screen).
    if (_image) {
        _image->SetAlpha(hideFade);
        _image->raycastTarget = false;
    }
}

void Fader::Update() {
    // Escape closes whatever window listens, exactly as a tap on the backdrop;
    // with no window open there is no listener and nothing happens.
    if (!button) return;
    auto& input = engine::Engine::Current().Get<engine::Input>();
    if (input.EscapeDown()) {
        button->onClick();
        return;
    }
    // Where the hint says a tap continues, Enter and Space continue too;
    // unless the player has put the keyboard focus on something (a lifted
    // button), which those keys then press instead.
    if (!HintShown() || !(input.KeyWentDown(engine::Key::Enter) || input.KeyWentDown(engine::Key::Space)))
        return;
    auto* navigator = engine::Engine::Current().Find<engine::FocusNavigator>();
    if (navigator && navigator->FocusRect()) return;
    button->onClick();
}

bool Fader::HintShown() const {
    const engine::SceneObject* hint = continueText.Get();
    return hint && hint->ActiveSelf();
}

void Fader::OnDisable() {
    _fade.Kill();
}

void Fader::Show() {
    Show(showFade);
}

void Fader::Show(float alpha) {
    Object()->SetAsLastSibling();
    if (_image) _image->raycastTarget = true;
    FadeTo(alpha);
}

void Fader::Hide() {
    if (auto* hint = continueText.Get()) hint->SetActive(false);
    _clicks.EndAll();
    FadeTo(hideFade);
    if (_image) _image->raycastTarget = false;
}

void Fader::ShowText() {
    if (auto* hint = continueText.Get()) hint->SetActive(true);
}

void Fader::FadeTo(float alpha) {
    if (!_image) return;
    // A new fade replaces the one under way, so a quick show and hide never fight.
    _fade.Kill();
    _fade = engine::Tweens::Fade(_image.Get(), alpha, fadeTime)
                .SetUpdate(engine::UpdateType::Late)
                .SetUnscaled()
                .SetTarget(this);
}

}  // namespace App::Component::Common
