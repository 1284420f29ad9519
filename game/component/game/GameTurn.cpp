// The turn limit and its flying extra turns.
#include "game/component/game/GameTurn.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/EngineChance.h"
#include "game/component/game/GameField.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using App::Managers::GameManager;

// Shows the turns left and keeps the figure in step with the board's events. A success takes one
// turn through EndTurn, while a "turn" step bonus is drawn in AddTurn, flies as a label and is
// credited at the end of ShowAddBonus. The counting itself is done by _limit, so UpdateValue has
// to follow whatever changes the turns left.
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
    _limit = App::Model::TurnLimit(level.turn);
    if (level.type != App::Entity::Level::Turn) {
        // Not a turn level: the display goes, and hears nothing more meanwhile.
        StopListening();
        engine::SceneObject::Destroy(Object());
        return;
    }
    UpdateValue();
}

void GameTurn::UpdateValue() {
    // Uses Shown() because the turns left can be -1 while a label is in flight; the text then
    // reads 0.
    if (engine::Text* text = _valueText.Get()) text->SetText(std::to_string(_limit.Shown()));
}

void GameTurn::EndTurn(bool) {
    _limit.EndTurn();
    UpdateValue();
}

int GameTurn::ExtraTurns(int roll) {
    return App::Model::TurnLimit::ExtraTurns(roll);
}

void GameTurn::AddTurn(const std::string& type, engine::Vec2 position) {
    if (type != "turn") return;
    EngineChance chance;
    // Win draws the amount and books it as in flight, so IsOver counts these turns before the
    // label lands. The text stays as it is, since the turns left have not changed yet.
    const int extra = _limit.Win(chance);
    StartCoroutine(ShowAddBonus(extra, position), "extra turns");
}

engine::Task GameTurn::ShowAddBonus(int plus, engine::Vec2 position) {
    engine::Task flight = Common::FlyingLabel::Show(
        bonusPool, _effectCanvas, position, [this, plus](engine::SceneObject& label) -> engine::Coroutine {
            auto* bonus = label.GetComponent<BonusTurn>();
            // Without a BonusTurn on the label there is no flight to wait for, hence the empty
            // coroutine.
            if (!bonus) return {};
            return bonus->StartCoroutine(bonus->Show(plus, engine::Canvas::WorldPointOf(Object())),
                                         "extra turns flight");
        });
    co_await flight;
    // Landed (or nothing to fly): the turns count from now on.
    _limit.Land(plus);
    // With -1 left and 2 in flight, landing leaves 1, and the text goes from 0 to 1.
    UpdateValue();
}

}  // namespace App::Component::Game
