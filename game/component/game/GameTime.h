// The time limit of a level: the count-down display (a TextTimer on the same
// object), started when play begins, and the extra seconds won as step
// bonuses, which fly from the tile tapped last to the display; when a label
// lands, the count restarts from the seconds shown plus the extra ones.
//
// One time bonus is worth the level's hold time (2 s when it has none) times
// 1, 2 or 3, rounded up to whole seconds. The level is over when no count is
// running and no extra seconds are in flight: at 00:00 a label in flight
// keeps the level alive. On a turn level the component removes its own scene
// object when the level is set. The sizes of a bonus are the rules' own
// (App::Model::TimeLimit); the count runs on the display's TextTimer.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/common/Pool.h"
#include "game/component/common/TextTimer.h"
#include "game/entity/Level.h"

namespace App::Component::Game {

class GameTime : public engine::Component {
  public:
    // Setting: the pool of BonusTime labels.
    engine::Ref<App::Component::Common::Pool> bonusPool;

    // Takes the level's seconds and shows them, or removes the display on a turn level.
    void SetLevel(const App::Entity::Level& level);
    // Counts down from the seconds shown to 0 on the game clock.
    void StartTimer();
    // Grants extra seconds when `type` is "time".
    void AddTime(const std::string& type, engine::Vec2 position);
    // No count running and no extra seconds in flight.
    bool IsOver() const;

    // The factor of a time bonus for a roll of 0..99: 1, 2 or 3 (50 %, 30 %, 20 %).
    static int Factor(int roll);
    // The extra seconds of a bonus: factor × start in single precision, rounded up.
    static int ExtraSeconds(int factor, float start);

    // Seconds of one time bonus before its factor, and seconds in flight.
    float BonusStart() const { return _start; }
    int Added() const { return _add; }
    int LevelTime() const { return _time; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Task ShowAddBonus(int plus, engine::Vec2 position);

    engine::Ref<engine::SceneObject> _effectCanvas;
    engine::Ref<App::Component::Common::TextTimer> _timer;
    float _start = 2.0f;
    int _time = 0;
    int _add = 0;
};

}  // namespace App::Component::Game
