// The defeat window.
#include "game/component/game/LevelDefeat.h"

#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "game/component/common/Counter.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using Managers::GameManager;

// Starts the window centred at scale 0, then lets Show run the opening as a coroutine: title,
// backdrop, growth and finally the score count.
void LevelDefeat::Awake() {
    _transform = Object();
    _transform->SetLocalPosition({0, 0, 0});
    _transform->SetLocalScale({0, 0, 0});
}

void LevelDefeat::Show() {
    if (auto* counter = goal.Get()) counter->SetTextValue(0);
    // The coroutine and its tween are stopped separately; otherwise a repeated Show could leave
    // the old growth running beside the new one.
    StopCoroutine(_opening);
    _scale.Kill();
    _opening = StartCoroutine(OpenWindow(), "level defeat open");
}

engine::Task LevelDefeat::OpenWindow() {
    GameManager* manager = GameManager::instance.Get();
    if (auto* title = titleText.Get()) title->SetArguments({manager ? manager->level.key : std::string()});
    if (auto* backdrop = fader.Get()) backdrop->Show();
    _transform->SetAsLastSibling();
    _scale = Common::ModalWindow::GrowIn(_transform);
    co_await _scale.WaitForCompletion();

    // Looked up again because the manager may have gone during the wait; without one the score
    // counts to 0.
    manager = GameManager::instance.Get();
    if (auto* counter = goal.Get()) counter->SetValue(manager ? manager->score : 0);
}

}  // namespace App::Component::Game
