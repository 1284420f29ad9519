// The time limit and its flying extra seconds.
#include "game/component/game/GameTime.h"

#include "engine/ui/Canvas.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/BonusTime.h"
#include "game/component/game/EngineChance.h"
#include "game/component/game/GameField.h"
#include "game/managers/GameManager.h"
#include "game/model/Limits.h"

namespace App::Component::Game {

using App::Managers::GameManager;

// Holds a level's seconds in a TextTimer and adds bonus seconds once their label has flown in.
// SetLevel shows the full time standing still, and StartTimer begins the count later. A step bonus
// enters through AddTime, is held in _add during its flight and passes to the timer in
// ShowAddBonus. IsOver looks at both places, so won seconds must not drop out of one before they
// are in the other.
void GameTime::Awake() {
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
    _timer = Object()->GetComponent<App::Component::Common::TextTimer>();
}

void GameTime::OnEnable() {
    Listen(GameManager::OnSetLevel, &GameTime::SetLevel);
    Listen(GameField::OnStepBonus, &GameTime::AddTime);
}

void GameTime::SetLevel(const App::Entity::Level& level) {
    _time = level.time;
    _start = App::Model::TimeLimit::BonusStart(level.bonusHoldTime);
    if (level.type != App::Entity::Level::Time) {
        // Stops listening before the removal, so no step bonus starts a flight towards a display
        // that is going away.
        StopListening();
        engine::SceneObject::Destroy(Object());
        return;
    }
    if (auto* timer = _timer.Get()) {
        // Ends a count still running from before; the new figure then stands until StartTimer.
        timer->Stop();
        timer->SetTextValue(static_cast<float>(_time));
    }
}

void GameTime::StartTimer() {
    if (auto* timer = _timer.Get()) timer->SetValue(0);
}

bool GameTime::IsOver() const {
    const auto* timer = _timer.Get();
    // A missing timer counts as run out, which leaves the decision to the seconds in flight.
    return (!timer || timer->IsComplete()) && _add == 0;
}

int GameTime::Factor(int roll) {
    return App::Model::TimeLimit::Factor(roll);
}

int GameTime::ExtraSeconds(int factor, float start) {
    return App::Model::TimeLimit::ExtraSeconds(factor, start);
}

void GameTime::AddTime(const std::string& type, engine::Vec2 position) {
    if (type != "time") return;
    EngineChance chance;
    // With a start of 2.5 s and a factor of 3, the 7.5 s are rounded up to 8.
    const int extra = ExtraSeconds(Factor(chance.Roll(0, 100)), _start);
    // Booked before the flight begins, or the level could end at 00:00 with the label in the air.
    _add += extra;
    StartCoroutine(ShowAddBonus(extra, position), "extra seconds");
}

engine::Task GameTime::ShowAddBonus(int plus, engine::Vec2 position) {
    engine::Task flight = Common::FlyingLabel::Show(
        bonusPool, _effectCanvas, position, [this, plus](engine::SceneObject& label) -> engine::Coroutine {
            auto* bonus = label.GetComponent<BonusTime>();
            if (!bonus) return {};
            return bonus->StartCoroutine(bonus->Show(plus, engine::Canvas::WorldPointOf(Object())),
                                         "extra seconds flight");
        });
    co_await flight;
    // Landed: the count goes on from the seconds shown plus the extra ones.
    _add -= plus;
    if (auto* timer = _timer.Get()) {
        // With 4 seconds shown and 6 landing, the count restarts from 10. Nothing suspends between
        // lowering _add and this restart, so IsOver cannot run in the gap.
        const int current = timer->current;
        timer->Stop();
        timer->SetTextValue(static_cast<float>(current + plus));
        timer->SetValue(0);
    }
}

}  // namespace App::Component::Game
