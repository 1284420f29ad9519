// The defeat window's texts and the record of a level passed before.
#include "game/component/game/LevelDefeat.h"

#include "engine/i18n/LocalizedText.h"
#include "game/component/level/LevelStars.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

void LevelDefeat::Awake() {
    ResultWindow::Awake();
    _height = Object()->EnsureRect().sizeDelta.y;
    if (auto* row = record.Get()) row->SetActive(false);
}

void LevelDefeat::Show() {
    int best = 0;
    int bestStars = 0;
    // Only a level chosen from the player's progress has a record; a test
    // level or the "level" resource has none.
    Managers::DataManager& data = Managers::DataManager::Instance();
    if (const auto* manager = Managers::GameManager::instance.Get(); manager && data.startLevel) {
        best = data.GetUserLevel(manager->level.key).score;
        bestStars = manager->level.GetStar(best);
    }
    ShowRecord(best, bestStars);
    Open();
}

void LevelDefeat::ShowRecord(int best, int bestStars) {
    _passedBefore = bestStars > 0;
    if (auto* title = titleText.Get()) title->SetAsset(_passedBefore ? kPassedTitle : kTitle);
    if (auto* message = messageText.Get()) message->SetAsset(_passedBefore ? kPassedText : kText);
    if (auto* row = record.Get()) row->SetActive(_passedBefore);
    Object()->EnsureRect().sizeDelta.y = _height + (_passedBefore ? recordHeight : 0);
    if (!_passedBefore) return;
    _bestStars = bestStars;
    if (auto* text = recordText.Get()) {
        text->SetArguments(best);
        text->SetAsset(kRecordText);
    }
}

void LevelDefeat::Grown() {
    if (!_passedBefore) return;
    if (auto* row = recordStars.Get()) row->SetData(_bestStars);
}

}  // namespace App::Component::Game
