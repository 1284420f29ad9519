// The opening shared by the level's windows.
#include "game/component/game/ResultWindow.h"

#include "engine/i18n/LocalizedText.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using Managers::GameManager;

void ResultWindow::Awake() {
    _panel = Object();
    _panel->SetLocalPosition({0, 0, 0});
    _panel->SetLocalScale({0, 0, 0});
}

void ResultWindow::Open() {
    if (auto* counter = score.Get()) counter->SetTextValue(0);
    if (auto* row = stars.Get()) row->Clear();
    // Needed when the window is opened again early: two openings side by side would both drive the
    // panel's scale and light the same stars.
    StopOpening();
    _opening = StartCoroutine(OpenWindow(), _kind + " open");
}

void ResultWindow::StopOpening() {
    StopCoroutine(_opening);
    // The stars run in a coroutine of their own, which can outlast the opening, so stopping
    // `_opening` alone would leave them lighting.
    StopCoroutine(_stars);
    _scale.Kill();
}

engine::Task ResultWindow::OpenWindow() {
    GameManager* manager = GameManager::instance.Get();
    if (auto* title = titleText.Get()) title->SetArguments({manager ? manager->level.key : std::string()});
    if (auto* backdrop = fader.Get()) {
        backdrop->Show();
        BackdropShown(*backdrop);
    }
    _panel->SetAsLastSibling();
    _scale = Common::ModalWindow::GrowIn(_panel.Get());
    co_await _scale.WaitForCompletion();

    // Looked up afresh, because the manager may have gone or been replaced during the wait.
    manager = GameManager::instance.Get();
    if (auto* counter = score.Get()) counter->SetValue(manager ? manager->score : 0);
    // Started without being awaited, so `Grown` runs at once and not after the last star.
    if (stars) _stars = StartCoroutine(ShowStars(), _kind + " stars");
    Grown();
}

engine::Task ResultWindow::ShowStars() {
    // With `star` at 2 this lights stars 1 and 2 and ends at i = 2; at 0 it lights none.
    for (int i = 0;; ++i) {
        GameManager* manager = GameManager::instance.Get();
        if (!manager || i >= manager->star) break;
        if (auto* row = stars.Get()) row->ShowStar(i + 1);
        co_await engine::WaitForSecondsRealtime(0.2f);
    }
}

}  // namespace App::Component::Game
