// The game manager's bookkeeping of a success, a wrong pick and a scored tile.
#include "game/managers/GameManager.h"

#include <algorithm>
#include <cmath>

namespace App::Managers {

void GameManager::Awake() {
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void GameManager::Success(bool bonusPairData) {
    _status = StatusList::Pause;
    _bonusPair = bonusPairData;
    // No booster panel on this screen means no x2 booster can be active, and
    // without a multiplier slider the multiplier stays where it stands.
    _x2 = false;
}

void GameManager::NextTurn() {
    _status = StatusList::Start;
}

void GameManager::Fail() {
    // A wrong pick only counts the boosters down and resets the multiplier;
    // without a booster panel or a multiplier slider there is nothing to do.
}

int GameManager::AddScore(bool isPair) {
    int points = level.tileScore;
    if (isPair) {
        // The product is formed in single precision on purpose: 10 × 1.35f
        // lies just above 13.5 and must give 14, and 5 × 2.5 gives 12.
        float product = static_cast<float>(level.pairScore) * _bonus;
        points = static_cast<int>(std::nearbyint(static_cast<double>(product)));
    }
    if (_x2) points *= 2;
    score += points;
    CalcStarGoal();
    return points;
}

bool GameManager::IsActiveHint() const {
    return false;
}

void GameManager::CalcStarGoal() {
    star = 0;
    int count = 0;
    const auto& stars = level.stars;
    for (size_t i = 0; i < 3 && i < stars.size(); ++i) {
        if (score >= stars[i]) {
            ++count;
            star = count;
        }
    }
    if (!stars.empty())
        goal = stars[std::min<size_t>(static_cast<size_t>(std::min(count, 2)), stars.size() - 1)];
}

}  // namespace App::Managers
