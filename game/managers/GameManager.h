// The controller of one level while it is played: the single `instance` of
// the level scene, its status, the score with its stars and next goal, and
// the point through which the board reports every found pair, every wrong
// pick and every removed tile that scores.
//
// This file holds the members the board relies on: the level event, the
// status with `Success` and `NextTurn`, `Fail`, `AddScore` with the stars and
// goal it recomputes, and `IsActiveHint`. The level sequence, the limits, the
// multiplier slider, the booster panel and the result windows join it in the
// level-play half of this class.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Level.h"

namespace App::Managers {

class GameManager : public engine::Component {
  public:
    enum class StatusList : std::int32_t { None = 0, Start = 1, Pause = 2, Stop = 3, Tutorial = 4 };

    using SetLevelAction = void(const App::Entity::Level& level);
    // Raised once while the level is prepared; every part of the level screen
    // configures itself from the level here.
    static inline engine::Event<SetLevelAction> OnSetLevel;

    // The current level controller, set when it is created.
    static inline engine::Ref<GameManager> instance;

    App::Entity::Level level;
    int score = 0;
    int star = 0;
    int goal = 0;

    StatusList GetStatus() const { return _status; }
    bool IsStarted() const { return _status == StatusList::Start; }

    // A found pair or a bomb is being resolved: play pauses, and the pair
    // flag and the double score of this success are recorded before any
    // removed tile is scored.
    void Success(bool bonusPairData);
    // The refilled board has been shown: play goes on.
    void NextTurn();
    // Two different tiles were picked.
    void Fail();
    // Adds the points of one removed tile and returns them: the pair score
    // with the multiplier (single-precision product, rounded half to even)
    // when `isPair`, else the plain tile score; doubled under the x2 booster.
    int AddScore(bool isPair);
    // Whether the help booster is active, so that the pair hints at once.
    bool IsActiveHint() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // `star` = thresholds reached among the first three, `goal` = the next one.
    void CalcStarGoal();

    StatusList _status = StatusList::None;
    float _bonus = 1.0f;
    bool _bonusPair = false;
    bool _x2 = false;
};

}  // namespace App::Managers
