// The turn limit and its flying extra turns.
#include "game/component/game/GameTurn.h"

#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/GameField.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using App::Managers::GameManager;

// Keeps two counts: `_value`, the turns that already count, and `_add`, those still in flight. A
// board success takes one from `_value`, while a "turn" bonus raises `_add` at once and starts a
// coroutine that moves the amount into `_value` when the label's flight ends. IsOver reads their
// sum, so a landing never changes its answer.
void GameTurn::Awake() {
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
    _valueText = Object()->GetComponent<engine::Text>();
}

void GameTurn::OnEnable() {
    Listen(GameManager::OnSetLevel, &GameTurn::SetLevel);
    Listen(GameField::OnSuccess, &GameTurn::EndTurn);
    Listen(GameField::OnStepBonus, &GameTurn::AddTurn);
}

void GameTurn::SetLevel(const App::Entity::Level& level) {
    _value = level.turn;
    if (level.type != App::Entity::Level::Turn) {
        // Not a turn level: the display goes, and hears nothing more meanwhile.
        StopListening();
        engine::SceneObject::Destroy(Object());
        return;
    }
    UpdateValue();
}

void GameTurn::UpdateValue() {
    // Only the text is held at 0; `_value` keeps its debt, so a landing pays it off first: -1 with
    // 2 landing shows 1.
    if (engine::Text* text = _valueText.Get()) text->SetText(_value < 0 ? "0" : std::to_string(_value));
}

void GameTurn::EndTurn(bool) {
    --_value;
    UpdateValue();
}

int GameTurn::ExtraTurns(int roll) {
    // Of the rolls 0..99, 70 give one turn (0..69), 20 give two (70..89) and 10 give three
    // (90..99).
    if (roll <= 69) return 1;
    if (roll <= 89) return 2;
    return 3;
}

void GameTurn::AddTurn(const std::string& type, engine::Vec2 position) {
    if (type != "turn") return;
    const int extra = ExtraTurns(engine::Random::Range(0, 100));
    // Counted before the flight starts: with `_value` 0 and 2 turns won, IsOver already sees 2 and
    // stays false.
    _add += extra;
    StartCoroutine(ShowAddBonus(extra, position), "extra turns");
}

engine::Task GameTurn::ShowAddBonus(int plus, engine::Vec2 position) {
    engine::Task flight = Common::FlyingLabel::Show(
        bonusPool, _effectCanvas, position, [this, plus](engine::SceneObject& label) -> engine::Coroutine {
            auto* bonus = label.GetComponent<BonusTurn>();
            if (!bonus) return {};
            return bonus->StartCoroutine(bonus->Show(plus, engine::Canvas::WorldPointOf(Object())),
                                         "extra turns flight");
        });
    co_await flight;
    // Landed (or nothing to fly): the turns count from now on.
    _value += plus;
    // No wait may come between the two changes, or the turns would be counted twice in the sum
    // meanwhile.
    _add -= plus;
    UpdateValue();
}

}  // namespace App::Component::Game
