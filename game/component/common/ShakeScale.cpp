// The wobble and its subscriptions to the scene changes.
#include "game/component/common/ShakeScale.h"

#include "engine/tween/Tweens.h"
#include "game/component/mainmenu/AbstractWindow.h"
#include "game/component/mainmenu/MainMenu.h"
#include "game/services/SceneLoader.h"

namespace App::Component::Common {

namespace {

struct Step {
    float x, y;
};
constexpr Step kSteps[] = {{1.2f, 0.8f}, {0.8f, 1.2f}, {1.1f, 0.9f}, {0.9f, 1.1f}, {1.0f, 1.0f}};

}  // namespace

void ShakeScale::OnEnable() {
    if (eventDisabled) return;
    using MainMenu::AbstractWindow;
    using MainMenuPanel = MainMenu::MainMenu;
    // Pops in once the curtain has lifted or a menu window or the main panel
    // has opened; vanishes while a scene is still behind the curtain and when
    // a window or the panel starts to close.
    Listen(Services::SceneLoader::OnHide, &ShakeScale::ShakeObject);
    Listen(AbstractWindow::OnOpened, &ShakeScale::ShakeObject);
    Listen(MainMenuPanel::OnOpened, &ShakeScale::ShakeObject);
    Listen(Services::SceneLoader::OnLoad, &ShakeScale::HideNow);
    Listen(AbstractWindow::OnClosed, &ShakeScale::HideNow);
    Listen(MainMenuPanel::OnClosed, &ShakeScale::HideNow);
}

void ShakeScale::OnDisable() {
    // The subscriptions end with the enabled period.
    CancelInvoke("Shake");
}

void ShakeScale::ShakeObject() {
    Hide();
    CancelInvoke("Shake");
    Invoke("Shake", shakeDelay, [this] { Shake(); });
}

void ShakeScale::Hide() {
    _shakeSequence.Kill();
    _hideTween.Kill();
    engine::Vec3 s = Object()->LocalScale();
    Object()->SetLocalScale({0, 0, s.z});
}

engine::Tween ShakeScale::Hide(float duration) {
    _shakeSequence.Kill();
    _hideTween.Kill();
    _hideTween = engine::Tweens::Scale(Object(), 0, duration);
    return _hideTween;
}

engine::TweenSequence ShakeScale::Shake() {
    _shakeSequence.Kill();
    _hideTween.Kill();
    _shakeSequence = engine::TweenSequence::Create();
    for (const Step& step : kSteps) {
        // x and y together; z keeps whatever the element has.
        _shakeSequence.Append(engine::Tweens::ScaleX(Object(), step.x, kStepTime));
        _shakeSequence.Join(engine::Tweens::ScaleY(Object(), step.y, kStepTime));
    }
    _shakeSequence.SetTarget(this);
    return _shakeSequence;
}

}  // namespace App::Component::Common
