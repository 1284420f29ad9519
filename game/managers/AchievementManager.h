// The achievement tracker of the level scene, its single `instance`. During a
// level it listens to the board and the game manager and keeps the counters
// the per-level achievements measure: the quickest search that ended with a
// real pair (two equal ordinary tiles; a joker pair or a bomb is none), the
// real pairs of a timed level, the best score of one removed tile, the
// longest run of multiplier raises and the longest run of real pairs
// without a wrong pick. The game manager resets them by announcing the
// level.
//
// When the level is over the game manager runs the check `NewAchievements()`
// and waits for it: for each achievement of the catalogue, in catalogue
// order, at most one tier is earned (the next one, if its goal is reached),
// logged as "achievement_get", announced by the new-achievement window and
// waited for; the progress is saved after each tier (so that a quit during
// an announcement loses nothing announced) and at the end of every check.
// A level not chosen on the level map (no start level in the data store)
// earns and saves nothing. Rubies are not paid here: the player collects them
// on the achievements screen.
//
// Saved records are read with care: a tier count below 0 counts as 0 and one
// at or beyond the catalogue's tiers (a tier removed in a later version) is
// left as it is and earns nothing more. A kind this version does not measure
// counts as reached: its next tier is earned at the check.
#pragma once

#include <limits>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "game/entity/Achievement.h"
#include "game/entity/Level.h"

namespace App::Component::Game {
class NewAchievement;
class Tile;
}  // namespace App::Component::Game

namespace App::Managers {

class AchievementManager : public engine::Component {
  public:
    // The tracker of the current level scene, set when it is created.
    static inline const engine::Singleton<AchievementManager> instance;

    // Setting: the window that announces a tier.
    engine::Ref<App::Component::Game::NewAchievement> newAchievement;

    // The check after the level (a timed sequence the game manager starts and waits for).
    engine::Task NewAchievements();

    // Whether `value` reaches `goal` for an achievement of this kind: at most
    // the goal for the quickest search, at least the goal for every other
    // kind; never for a kind outside the ten.
    static bool Reached(App::Entity::Achievement::AchievementType kind, float value, float goal);
    // The value this level (or the whole progress) gives for a kind.
    float MeasuredValue(App::Entity::Achievement::AchievementType kind) const;

    // The counters of this level.
    float MinSearchTime() const { return _minSearchTime; }
    int CountTimePair() const { return _countTimePair; }
    int MaxPairScore() const { return _maxPairScore; }
    int MaxCountBonus() const { return _maxCountBonus; }
    int MaxCountPair() const { return _maxCountPair; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void SetGameLevel(const App::Entity::Level& level);
    void BeginSearch();
    void EndSearch(bool isRealPair);
    void FindTimePair(bool isRealPair);
    void FindPair(bool isRealPair);
    void Fail();
    void AddBonus(float add);
    void AddScore(App::Component::Game::Tile* tile, int score);
    bool AnnouncementShowing() const;

    App::Entity::Level _level;
    float _startTime = 0;
    float _minSearchTime = std::numeric_limits<float>::max();
    int _countTimePair = 0;
    int _maxPairScore = 0;
    int _countBonus = 0;
    int _maxCountBonus = 0;
    int _countPair = 0;
    int _maxCountPair = 0;
};

}  // namespace App::Managers
