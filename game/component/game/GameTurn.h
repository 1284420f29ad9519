// The turn limit of a level: the display of the turns left, counted down by
// every success of the board (a found pair, a joker pair, a bomb; a wrong pick
// costs nothing), and the extra turns won as step bonuses, which fly from the
// tile tapped last to the display and count only once landed.
//
// The level is over when the turns left plus the turns still in flight reach
// 0: a label in flight keeps the level alive, and while the turns left are
// below 0 the display shows 0 until the label lands. On a time level the
// component removes its own scene object when the level is set. The counting
// is the rules' own (App::Model::TurnLimit); this component shows it.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/common/Pool.h"
#include "game/entity/Level.h"
#include "game/model/Limits.h"

namespace engine {
class Text;
}

namespace App::Component::Game {

class GameTurn : public engine::Component {
  public:
    // Setting: the pool of BonusTurn labels.
    engine::Ref<App::Component::Common::Pool> bonusPool;

    // Takes the level's turns, or removes the display on a time level.
    void SetLevel(const App::Entity::Level& level);
    // One turn used (the argument is not looked at).
    void EndTurn(bool isRealPair);
    // Grants 1, 2 or 3 extra turns (70 %, 20 %, 10 %) when `type` is "turn".
    void AddTurn(const std::string& type, engine::Vec2 position);
    // No turn left and none in flight.
    bool IsOver() const { return _limit.IsOver(); }

    // The extra turns for a roll of 0..99.
    static int ExtraTurns(int roll);

    // Turns left (may be below 0) and turns still in flight.
    int Value() const { return _limit.Value(); }
    int Added() const { return _limit.Added(); }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void UpdateValue();
    engine::Task ShowAddBonus(int plus, engine::Vec2 position);

    engine::Ref<engine::SceneObject> _effectCanvas;
    engine::Ref<engine::Text> _valueText;
    App::Model::TurnLimit _limit;
};

}  // namespace App::Component::Game
