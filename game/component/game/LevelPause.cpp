// The pause window.
#include "game/component/game/LevelPause.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/component/common/Fader.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Game {

void LevelPause::Show() {
    // Over another pop-up the clock stands still already, and the press
    // belongs to that pop-up.
    if (IsPaused() || Common::ModalWindow::AnyOpen()) return;
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::GamePause);
    _shownFrame = engine::Time::frameCount();
    _open = Common::ModalWindow::OpenMark::Take();
    _hold = HoldClock("pause window");
    Open();
}

void LevelPause::BackdropShown(Common::Fader& backdrop) {
    backdrop.Show(backdropFade);
    if (backdrop.button) _backdropTap = backdrop.Clicks().Subscribe(this, &LevelPause::Hide);
}

void LevelPause::Hide() {
    if (!IsPaused() || _closing.IsRunning()) return;
    // Escape opens the window through the game manager and closes it through
    // the backdrop, and both look at the key in the same frame: the press
    // that opened the window is not also the one that closes it.
    if (engine::Time::frameCount() == _shownFrame) return;
    // A close during the opening takes over from it: the growth and the
    // stars stop, and the window shrinks from where it stands.
    StopOpening();
    _closing = StartCoroutine(CloseWindow(), "level pause close");
}

engine::Task LevelPause::CloseWindow() {
    _backdropTap.Reset();
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    _scale = Common::ModalWindow::ShrinkAway(_panel.Get());
    co_await _scale.WaitForCompletion();
    _open.Release();
    _hold.Release();
    Common::ModalWindow::ClosingEnded();
}

void LevelPause::OnDisable() {
    // Put away while open or closing: closed at once, the clock hold ended
    // with the enabled period, the backdrop taken away with the window.
    _backdropTap.Reset();
    if (IsPaused() && !_closing.IsRunning()) Common::ModalWindow::HideBackdrop(fader.Get());
    _open.Release();
    _scale.Kill();
    _panel->SetLocalScale({0, 0, 0});
}

}  // namespace App::Component::Game
