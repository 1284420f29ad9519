// The win window.
#include "game/component/game/LevelComplete.h"

#include <iostream>
#include <stdexcept>

#include "engine/data/KeyValueStore.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/NewRecord.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using Managers::GameManager;

void LevelComplete::Awake() {
    _transform = Object();
    _transform->SetLocalPosition({0, 0, 0});
    _transform->SetLocalScale({0, 0, 0});
}

void LevelComplete::OnEnable() {
    Listen(GameManager::OnScoreIncreased, &LevelComplete::ShowNewRecord);
}

void LevelComplete::ShowNewRecord(int /*score*/) {
    _showNewRecord = true;
}

void LevelComplete::Show() {
    if (auto* counter = score.Get()) counter->SetTextValue(0);
    if (auto* row = stars.Get()) row->Clear();
    // A second opening starts over rather than running beside the first.
    StopCoroutine(_opening);
    StopCoroutine(_stars);
    _scale.Kill();
    _opening = StartCoroutine(OpenWindow(), "level complete open");
}

engine::Task LevelComplete::OpenWindow() {
    GameManager* manager = GameManager::instance.Get();
    if (auto* title = titleText.Get()) title->SetArguments({manager ? manager->level.key : std::string()});
    if (auto* backdrop = fader.Get()) backdrop->Show();
    _transform->SetAsLastSibling();
    _scale = Common::ModalWindow::GrowIn(_transform);
    co_await _scale.WaitForCompletion();

    manager = GameManager::instance.Get();
    if (auto* counter = score.Get()) counter->SetValue(manager ? manager->score : 0);
    _stars = StartCoroutine(ShowStars(), "level complete stars");
    if (_showNewRecord)
        if (auto* badge = newRecord.Get()) badge->ShowNewRecord();
}

engine::Task LevelComplete::ShowStars() {
    for (int i = 0;; ++i) {
        GameManager* manager = GameManager::instance.Get();
        if (!manager || i >= manager->star) break;
        if (auto* row = stars.Get()) row->ShowStar(i + 1);
        co_await engine::WaitForSecondsRealtime(0.2f);
    }
}

void LevelComplete::OpenNextLevel() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    try {
        engine::Prefs().SetInt(OpenLevelKey, manager->level.Id() + 1);
    } catch (const std::exception& e) {
        std::cerr << "Level complete: no next level to open: " << e.what() << "\n";
    }
}

}  // namespace App::Component::Game
