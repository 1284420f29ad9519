// The pause window.
#include "game/component/game/LevelPause.h"

#include "engine/core/Engine.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Game {

using Managers::GameManager;

void LevelPause::Awake() {
    _transform = Object();
    _transform->SetLocalPosition({0, 0, 0});
    _transform->SetLocalScale({0, 0, 0});
}

void LevelPause::Show() {
    // Over another pop-up the clock stands still already, and the press
    // belongs to that pop-up.
    if (IsPaused() || Common::ModalWindow::AnyOpen()) return;
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::GamePause);
    if (auto* counter = score.Get()) counter->SetTextValue(0);
    if (auto* row = stars.Get()) row->Clear();
    _shownFrame = engine::Time::frameCount();
    _opening = StartCoroutine(OpenWindow(), "level pause open");
}

engine::Task LevelPause::OpenWindow() {
    _open = Common::ModalWindow::OpenMark::Take();
    _hold = HoldClock("pause window");
    GameManager* manager = GameManager::instance.Get();
    if (auto* title = titleText.Get()) title->SetArguments({manager ? manager->level.key : std::string()});
    if (auto* backdrop = fader.Get()) {
        backdrop->Show(backdropFade);
        if (backdrop->button) _backdropTap = backdrop->button->onClick.Subscribe(this, &LevelPause::Hide);
    }
    _transform->SetAsLastSibling();
    _scale = Common::ModalWindow::GrowIn(_transform);
    co_await _scale.WaitForCompletion();

    manager = GameManager::instance.Get();
    if (auto* counter = score.Get()) counter->SetValue(manager ? manager->score : 0);
    _stars = StartCoroutine(ShowStars(), "level pause stars");
}

engine::Task LevelPause::ShowStars() {
    for (int i = 0;; ++i) {
        GameManager* manager = GameManager::instance.Get();
        if (!manager || i >= manager->star) break;
        if (auto* row = stars.Get()) row->ShowStar(i + 1);
        co_await engine::WaitForSecondsRealtime(0.2f);
    }
}

void LevelPause::Hide() {
    if (!IsPaused() || _closing.IsRunning()) return;
    // Escape opens the window through the game manager and closes it through
    // the backdrop, and both look at the key in the same frame: the press
    // that opened the window is not also the one that closes it.
    if (engine::Time::frameCount() == _shownFrame) return;
    // A close during the opening takes over from it: the growth and the
    // stars stop, and the window shrinks from where it stands.
    StopCoroutine(_opening);
    StopCoroutine(_stars);
    _scale.Kill();
    _closing = StartCoroutine(CloseWindow(), "level pause close");
}

engine::Task LevelPause::CloseWindow() {
    _backdropTap.Reset();
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    _scale = Common::ModalWindow::ShrinkAway(_transform);
    co_await _scale.WaitForCompletion();
    _open.Release();
    _hold.Release();
}

void LevelPause::OnDisable() {
    // Put away while open or closing: closed at once, the clock hold ended
    // with the enabled period, the backdrop taken away with the window.
    _backdropTap.Reset();
    if (IsPaused() && !_closing.IsRunning()) Common::ModalWindow::HideBackdrop(fader.Get());
    _open.Release();
    _scale.Kill();
    _transform->SetLocalScale({0, 0, 0});
}

}  // namespace App::Component::Game
