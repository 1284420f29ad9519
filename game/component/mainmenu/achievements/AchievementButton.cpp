// The count of waiting tiers on the achievements button.
#include "game/component/mainmenu/achievements/AchievementButton.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/component/mainmenu/achievements/Achievements.h"
#include "game/managers/DataManager.h"

namespace App::Component::MainMenu::Achievements {

// Reads the number of waiting tiers from the progress data on every call and keeps no copy of it.
// OnTakeRewardCompleted leads back to the same ShowCount; at zero or below the text is emptied and
// the badge hidden.
void AchievementButton::Start() {
    ShowCount();
}

void AchievementButton::OnEnable() {
    Listen(Achievements::OnTakeRewardCompleted, &AchievementButton::ShowCount);
    ShowCount();
}

void AchievementButton::ShowCount() {
    const int waiting = Managers::DataManager::Instance().Progress().newAchieve;
    if (auto* text = newText.Get()) text->SetText(waiting > 0 ? std::to_string(waiting) : std::string());
    if (auto* mark = badge.Get()) mark->SetActive(waiting > 0);
}

}  // namespace App::Component::MainMenu::Achievements
