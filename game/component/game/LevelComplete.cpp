// The win window.
#include "game/component/game/LevelComplete.h"

#include <iostream>
#include <stdexcept>

#include "engine/data/KeyValueStore.h"
#include "game/component/game/NewRecord.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using Managers::GameManager;

// Remembers that a better score was announced and holds the badge back until the window has grown.
// OpenNextLevel separately stores which level comes next.
void LevelComplete::OnEnable() {
    Listen(GameManager::OnScoreIncreased, &LevelComplete::ShowNewRecord);
}

void LevelComplete::ShowNewRecord(int /*score*/) {
    _showNewRecord = true;
}

void LevelComplete::Grown() {
    // The score event only sets the flag, since a badge played then would run before the window is
    // visible.
    if (_showNewRecord)
        if (auto* badge = newRecord.Get()) badge->ShowNewRecord();
}

void LevelComplete::OpenNextLevel() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    try {
        // Id() is evaluated before SetInt is called, so when it throws, the stored value stays as
        // it was.
        engine::Prefs().SetInt(OpenLevelKey, manager->level.Id() + 1);
    } catch (const std::exception& e) {
        std::cerr << "Level complete: no next level to open: " << e.what() << "\n";
    }
}

}  // namespace App::Component::Game
