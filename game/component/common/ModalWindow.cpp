// The pop-up's opening and closing sequences.
#include "game/component/common/ModalWindow.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace App::Component::Common {

void ModalWindow::Awake() {
    _transform = Object();
    _transform->SetLocalPosition({0, 0, 0});
    _transform->SetLocalScale({0, 0, 0});
}

void ModalWindow::Show() {
    StopRunning();
    _running = StartCoroutine(OpenWindow(), "OpenWindow");
}

void ModalWindow::Hide() {
    StopRunning();
    _running = StartCoroutine(CloseWindow(), "CloseWindow");
}

void ModalWindow::StopRunning() {
    if (_running) StopCoroutine(_running);
    _scale.Kill();
}

void ModalWindow::Listen(bool on) {
    Fader* f = fader.Get();
    if (!f || !f->button) return;
    // Never twice: a second Show while open must not make one tap close twice.
    f->button->onClick.Remove(this, &ModalWindow::Hide);
    if (on) f->button->onClick.Add(this, &ModalWindow::Hide);
}

engine::Task ModalWindow::OpenWindow() {
    if (stopTimer) {
        engine::Time::setTimeScale(0);
        _holdsTime = true;
    }
    if (Fader* f = fader.Get()) f->Show();
    Listen(true);
    _transform->SetAsLastSibling();
    OnOpening();
    _scale = engine::Tweens::LocalScale(_transform, {1, 1, 1}, 0.5f)
                 .SetEase(engine::Ease::OutBounce)
                 .SetUpdate(engine::UpdateType::Late, true);
    co_await _scale.WaitForCompletion();
    OnOpened();
}

engine::Task ModalWindow::CloseWindow() {
    if (Fader* f = fader.Get()) f->Hide();
    Listen(false);  // the backdrop dropped it already, unless it is gone
    OnClosing();
    _scale = engine::Tweens::LocalScale(_transform, {0, 0, 0}, 0.3f)
                 .SetEase(engine::Ease::OutCubic)
                 .SetUpdate(engine::UpdateType::Late, true);
    co_await _scale.WaitForCompletion();
    OnClosed();
    if (stopTimer || _holdsTime) {
        engine::Time::setTimeScale(1);
        _holdsTime = false;
    }
}

void ModalWindow::OnDisable() {
    // A window that goes away while open gives the clock back and leaves no
    // listener behind on a backdrop that outlives it.
    Listen(false);
    _scale.Kill();
    if (_holdsTime) {
        engine::Time::setTimeScale(1);
        _holdsTime = false;
    }
}

}  // namespace App::Component::Common
