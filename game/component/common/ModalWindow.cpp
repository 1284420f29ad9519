// The pop-up's opening and closing sequences.
#include "game/component/common/ModalWindow.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace App::Component::Common {

namespace {
// The open marks taken in one engine, held weakly: a mark ends by itself.
struct OpenMarks : engine::Service {
    std::vector<std::weak_ptr<const int>> held;
};
}  // namespace

bool ModalWindow::AnyOpen() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    OpenMarks* marks = engine ? engine->Find<OpenMarks>() : nullptr;
    if (!marks) return false;
    std::erase_if(marks->held, [](const std::weak_ptr<const int>& m) { return m.expired(); });
    return !marks->held.empty();
}

ModalWindow::OpenMark ModalWindow::OpenMark::Take() {
    OpenMark mark;
    mark._token = std::make_shared<const int>(0);
    engine::Engine::Current().Get<OpenMarks>().held.push_back(mark._token);
    return mark;
}

void ModalWindow::Awake() {
    Object()->SetLocalPosition({0, 0, 0});
    Object()->SetLocalScale({0, 0, 0});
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

void ModalWindow::ListenToBackdrop(bool on) {
    Fader* f = fader.Get();
    if (!on || !f || !f->button) {
        _backdropTap.Reset();
        return;
    }
    // Never twice: a second Show while open replaces the first subscription,
    // so one tap closes once.
    _backdropTap = f->Clicks().Subscribe(this, &ModalWindow::Hide);
}

engine::Tween ModalWindow::GrowIn(engine::SceneObject* panel) {
    return engine::Tweens::LocalScale(panel, {1, 1, 1}, 0.5f)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(engine::UpdateType::Late)
        .SetUnscaled();
}

engine::Tween ModalWindow::ShrinkAway(engine::SceneObject* panel) {
    return engine::Tweens::LocalScale(panel, {0, 0, 0}, 0.3f)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(engine::UpdateType::Late)
        .SetUnscaled();
}

engine::Task ModalWindow::OpenWindow() {
    if (!_open.Held()) _open = OpenMark::Take();
    _shown = true;
    // Two windows may hold the clock at once (a purchase pop-up that hands
    // over to the shop): it runs again only when the last hold ends.
    if (stopTimer && !_hold) _hold = HoldClock("modal window " + Object()->Name());
    if (Fader* f = fader.Get()) f->Show();
    ListenToBackdrop(true);
    Object()->SetAsLastSibling();
    OnOpening();
    _scale = GrowIn(Object());
    co_await _scale.WaitForCompletion();
    OnOpened();
}

engine::Task ModalWindow::CloseWindow() {
    _shown = false;
    if (Fader* f = fader.Get()) f->Hide();
    ListenToBackdrop(false);  // the backdrop dropped it already, unless it is gone
    OnClosing();
    // After the class's event, so that a window coming back in this one's
    // place opens after every listener has heard of this closing.
    onClosing();
    _scale = ShrinkAway(Object());
    co_await _scale.WaitForCompletion();
    _open.Release();
    OnClosed();
    _hold.Release();
    ClosingEnded();
}

void ModalWindow::ClosingEnded() {
    if (!AnyOpen()) OnAllClosed();
}

void ModalWindow::OnDisable() {
    // A window that goes away while open gives the clock back (its hold ends
    // with the component's enabled period), leaves no listener behind on a
    // backdrop that outlives it, and takes the backdrop away with it.
    ListenToBackdrop(false);
    _scale.Kill();
    if (_open.Held()) HideBackdrop(fader.Get());
    _open.Release();
    _shown = false;
}

void ModalWindow::HideBackdrop(Fader* backdrop) {
    // Not while the backdrop itself is being destroyed (a scene unload).
    if (backdrop && !backdrop->Object()->DestroyPending()) backdrop->Hide();
}

}  // namespace App::Component::Common
