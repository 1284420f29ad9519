// The total score label.
#include "game/component/level/LevelTotalScore.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/managers/DataManager.h"

namespace App::Component::Level {

// Reads the stored total when the label starts; nothing here refreshes the text if the score
// changes later.
void LevelTotalScore::Start() {
    if (auto* text = scoreText.Get())
        text->SetText(std::to_string(Managers::DataManager::Instance().Progress().totalScore));
}

}  // namespace App::Component::Level
