// The achievement tracker: the counters of a level and the check after it.
#include "game/managers/AchievementManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/component/game/GameField.h"
#include "game/component/game/NewAchievement.h"
#include "game/component/game/Tile.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/Events.h"

namespace App::Managers {

using App::Component::Game::GameField;
using App::Component::Game::Tile;
using App::Entity::Achievement;
using App::Entity::Level;

void AchievementManager::Awake() {
    instance.Set(this);
}

void AchievementManager::OnEnable() {
    Listen(GameManager::OnSetLevel, &AchievementManager::SetGameLevel);
    Listen(GameField::OnShowTiles, &AchievementManager::BeginSearch);
    Listen(GameField::OnSuccess, &AchievementManager::EndSearch);
    Listen(GameField::OnSuccess, &AchievementManager::FindTimePair);
    Listen(GameField::OnSuccess, &AchievementManager::FindPair);
    Listen(GameField::OnFail, &AchievementManager::Fail);
    Listen(GameManager::OnAddBonus, &AchievementManager::AddBonus);
    Listen(Tile::OnScore, &AchievementManager::AddScore);
}

// ---- the counters of a level ----

void AchievementManager::SetGameLevel(const Level& level) {
    _level = level;
    _countTimePair = 0;
    _maxPairScore = 0;
    _countBonus = 0;
    _maxCountBonus = 0;
    _countPair = 0;
    _maxCountPair = 0;
    _startTime = 0;
    // The largest float means that no pair was timed, so a level without one does not meet a
    // Lighting goal below it.
    _minSearchTime = std::numeric_limits<float>::max();
}

void AchievementManager::BeginSearch() {
    _startTime = engine::Time::time();
}

void AchievementManager::EndSearch(bool isRealPair) {
    // A joker pair or a bomb ends no search: the next showing of the tiles
    // starts the measurement again anyway.
    if (_startTime == 0 || !isRealPair) return;
    const float duration = engine::Time::time() - _startTime;
    // Clearing the start lets each showing be timed once only. Tiles shown at 12.0 and a pair
    // found at 13.5 give 1.5, which replaces a best of 2.0.
    _startTime = 0;
    _minSearchTime = std::min(_minSearchTime, duration);
}

void AchievementManager::FindTimePair(bool isRealPair) {
    if (_level.type == Level::Time && isRealPair) ++_countTimePair;
}

void AchievementManager::FindPair(bool isRealPair) {
    // A success that is no real pair neither lengthens the run nor breaks it; Fail does the
    // breaking. Three pairs, a fail and two pairs leave _countPair at 2 and _maxCountPair at 3.
    if (!isRealPair) return;
    ++_countPair;
    _maxCountPair = std::max(_maxCountPair, _countPair);
}

void AchievementManager::Fail() {
    _countPair = 0;
}

void AchievementManager::AddBonus(float add) {
    // An add of 0 ends the run of bonuses: 1, 1, 0, 1 leaves the longest run at 2.
    if (add != 0) {
        ++_countBonus;
        _maxCountBonus = std::max(_maxCountBonus, _countBonus);
    } else {
        _countBonus = 0;
    }
}

void AchievementManager::AddScore(Tile* /*tile*/, int score) {
    _maxPairScore = std::max(_maxPairScore, score);
}

// ---- the check ----

bool AchievementManager::Reached(Achievement::AchievementType kind, float value, float goal) {
    switch (kind) {
        case Achievement::Lighting:
            return value <= goal;
        case Achievement::Reactivity:
        case Achievement::Jackpot:
        case Achievement::Astrologer:
        case Achievement::Recordsman:
        case Achievement::Pioneer:
        case Achievement::Horoshist:
        case Achievement::Genius:
        case Achievement::Acrobat:
        case Achievement::Jeweler:
            return value >= goal;
    }
    // A kind this version does not know (a catalogue of a later one) has no
    // measure that could fall short: its tier is earned at once.
    return true;
}

float AchievementManager::MeasuredValue(Achievement::AchievementType kind) const {
    // Stars and the total score come from the progress record, the other values from this level's
    // counters, so the record's totals must be up to date before the check runs.
    const auto& progress = DataManager::Instance().Progress();
    auto stars = [&](size_t i) { return i < progress.levelStar.size() ? progress.levelStar[i] : 0; };
    switch (kind) {
        case Achievement::Lighting:
            return _minSearchTime;
        case Achievement::Reactivity:
            return static_cast<float>(_countTimePair);
        case Achievement::Jackpot:
            return static_cast<float>(_maxPairScore);
        case Achievement::Astrologer:
            return static_cast<float>(progress.totalStar);
        case Achievement::Recordsman:
            return static_cast<float>(progress.totalScore);
        case Achievement::Pioneer:
            return static_cast<float>(stars(0));
        case Achievement::Horoshist:
            return static_cast<float>(stars(1));
        case Achievement::Genius:
            return static_cast<float>(stars(2));
        case Achievement::Acrobat:
            return static_cast<float>(_maxCountBonus);
        case Achievement::Jeweler:
            return static_cast<float>(_maxCountPair);
    }
    return 0;
}

// A window that is gone counts as not showing, so the wait in NewAchievements ends instead of
// lasting for ever.
bool AchievementManager::AnnouncementShowing() const {
    auto* window = newAchievement.Get();
    return window && window->IsShow();
}

engine::Task AchievementManager::NewAchievements() {
    DataManager& data = DataManager::Instance();
    // A level not chosen on the level map is not part of the player's progress.
    if (!data.startLevel) co_return;
    // The catalogue is loaded once per run and never changes: its entries
    // outlive this sequence.
    for (const Achievement& achievement : data.Achievements()) {
        auto& record = data.GetUserAchievement(achievement.key);
        const int earned = std::max(record.level, 0);
        // `earned` is also the index of the next tier, so this test keeps GetGoal within the
        // tiers.
        if (earned >= static_cast<int>(achievement.levels.size())) continue;
        if (!Reached(achievement.achievement, MeasuredValue(achievement.achievement),
                     achievement.GetGoal(earned)))
            continue;

        // One check gives at most one tier per achievement: with goals 5, 10 and 20, a value of 12
        // and nothing earned yet, level becomes 1 and the goal of 10 waits for the next check.
        record.level = earned + 1;
        EventManager::Instance().Logger().LogEvent(Services::Logger::Events::AchievementGet,
                                                   "achievement_key", achievement.key);
        // Kept at once: a game closed during the announcement keeps the tier.
        data.SaveProgress();
        if (auto* window = newAchievement.Get()) {
            window->SetData(achievement, earned);
            window->Show();
            // Later achievements are measured after this wait, so the counters must hold until the
            // sequence ends; a call of SetGameLevel in between would reset them.
            co_await engine::WaitWhile([this] { return AnnouncementShowing(); });
        }
    }
    data.SaveProgress();
    // Makes the sequence last into another frame even when nothing was announced.
    co_await engine::NextFrame();
}

}  // namespace App::Managers
