// The booster panel: choice of buttons, countdown, effects, won and bought boosters.
#include "game/component/booster/Boosters.h"

#include <stdexcept>

#include "engine/data/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/component/common/Fly.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/GameField.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/tools/ArrayTools.h"

namespace App::Component::Game {

using Managers::GameManager;

// Sets up the level's booster buttons and links them to the rest of play through events. SetLevel
// has to come first: it picks the keys, builds the buttons and files each one under its type, and
// the countdown, the activity queries and the key lookup all work from those references. A booster
// that is not on the panel is a null reference, which reads as inactive. Won boosters fly to their
// button before joining the stock, while bought ones go straight through the button's own
// activation.
void Boosters::Awake() {
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
}

void Boosters::OnEnable() {
    Listen(GameManager::OnSetLevel, &Boosters::SetLevel);
    Listen(Booster::OnActivated, &Boosters::ActivatedBooster);
    Listen(GameField::OnStepBonus, &Boosters::AddBonus);
    Listen(App::Component::Booster::PurchaseBooster::OnBoosterPurchased, &Boosters::UpdateBoosters);
}

void Boosters::SetLevel(const App::Entity::Level& level) {
    using Flags = App::Entity::Level::Boosters;
    // Bits other than the three boosters' allow nothing.
    if (level.CountBoosters() == 0) {
        engine::SceneObject::Destroy(Object());
        return;
    }
    int n = level.CountBoosters();
    auto& prefs = engine::Prefs();
    struct Choice {
        Flags flag;
        const char* key;
        const char* selectKey;
    };
    const Choice order[] = {{Flags::Freeze, "freeze", "select_freeze"},
                            {Flags::Help, "help", "select_help"},
                            {Flags::X2, "x2", "select_x2"}};
    _available.clear();
    for (const auto& choice : order) {
        // With one or two boosters allowed, the player's selection is not consulted. With three
        // allowed and only "select_help" at 1, the list is just help; with none selected it stays
        // empty.
        bool offered = level.HasBooster(choice.flag) && (prefs.GetInt(choice.selectKey, 0) == 1 || n <= 2);
        // Inserting at the front reverses the table, which is why freeze, listed first, ends up
        // last.
        if (offered) _available.insert(_available.begin(), choice.key);
    }
    if (_available.size() == 3)
        _available = Tools::ArrayTools::SubArray(Tools::ArrayTools::Shuffle(_available), 0, 1);

    // Built once per level; a repeated set-up replaces the buttons.
    for (auto& old : _boosters)
        if (old) engine::SceneObject::Destroy(old.Get());
    _boosters.clear();
    // Cleared so that a booster absent from the new level does not keep pointing at an old button.
    _freeze = _help = _x2 = nullptr;
    for (const auto& key : _available) {
        const Template& make = key == "freeze" ? freezeTemplate : key == "help" ? helpTemplate : x2Template;
        // A missing template still adds an empty entry, so indexes stay in step with _available
        // and the other button keeps its place.
        _boosters.emplace_back(make ? make() : nullptr);
    }

    // Listeners run before the loop below files the buttons, so GetBoosterByKey still returns
    // nullptr for them.
    OnAvailable(_available);

    for (size_t i = 0; i < _boosters.size(); ++i) {
        engine::SceneObject* button = _boosters[i].Get();
        if (!button) continue;
        button->SetParent(Object(), false);
        engine::SceneObject* place = (i == 0 ? firstPosition : secondPosition).Get();
        if (place) button->SetLocalPosition(place->LocalPosition());
        if (auto* booster = button->GetComponent<Booster>()) {
            // The button is filed by its component's own type, not by the key that chose its
            // template, so the two must agree.
            switch (booster->type) {
                case Booster::TypeList::Freeze:
                    _freeze = booster;
                    break;
                case Booster::TypeList::Help:
                    _help = booster;
                    break;
                case Booster::TypeList::X2:
                    _x2 = booster;
                    break;
            }
        }
    }
}

void Boosters::Done() {
    for (auto& button : _boosters)
        if (button)
            if (auto* booster = button->GetComponent<Booster>()) booster->NextStep();
}

bool Boosters::IsActiveFreeze() const {
    return _freeze && _freeze->IsActive();
}

bool Boosters::IsActiveHelp() const {
    return _help && _help->IsActive();
}

bool Boosters::IsActiveX2() const {
    return _x2 && _x2->IsActive();
}

void Boosters::ActivatedBooster(Booster* booster) {
    // Without this check a null booster would equal an empty _freeze and set off the freeze.
    if (!booster) return;
    auto* manager = GameManager::instance.Get();
    if (!manager) return;
    if (booster == _freeze.Get()) {
        manager->FreezeBonus();
    } else if (booster == _help.Get()) {
        if (auto* field = manager->gameField.Get()) field->StartHint();
    }
}

void Boosters::AddBonus(const std::string& type, engine::Vec2 position) {
    // Also protects the steps that follow: GetBoosterByKey throws on any other key, and PoolOf
    // would answer with the x2 pool.
    if (type != "freeze" && type != "help" && type != "x2") return;
    StartCoroutine(ShowAddBonus(type, position), "booster flight");
}

// The key is taken by value because the coroutine outlives the call that started it, and with it
// the caller's string.
engine::Task Boosters::ShowAddBonus(std::string type, engine::Vec2 position) {
    Pool* pool = PoolOf(type);
    engine::Ref<Booster> target = GetBoosterByKey(type);
    // The board offers only the boosters on the panel; a stray one, or one
    // without an icon to fly, still goes into the stock rather than being lost.
    if (!target) {
        Managers::DataManager::Instance().AddBooster(type, 1);
        co_return;
    }
    if (!pool) {
        target->Add();
        co_return;
    }
    engine::Task flight = Common::FlyingLabel::Show(
        pool, _effectCanvas, position, [target](engine::SceneObject& icon) -> engine::Coroutine {
            auto* fly = icon.GetComponent<Common::Fly>();
            // An empty handle makes FlyingLabel skip the wait and return the icon to its pool, so
            // the booster is added without a flight.
            if (!fly || !target) return {};
            return fly->StartCoroutine(fly->Show(engine::Canvas::WorldPointOf(target->Object())),
                                       "booster fly");
        });
    co_await flight;
    if (target) target->Add();
}

void Boosters::UpdateBoosters(const std::string& key, int /*count*/, int /*all*/) {
    // Activate() applies its usual conditions: if play is not running or this booster is already
    // active, nothing is spent.
    if (auto* booster = GetBoosterByKey(key)) booster->Activate();
}

Booster* Boosters::GetBoosterByKey(const std::string& key) const {
    if (key == "freeze") return _freeze.Get();
    if (key == "help") return _help.Get();
    if (key == "x2") return _x2.Get();
    throw std::runtime_error("Booster not found");
}

Common::Pool* Boosters::PoolOf(const std::string& key) const {
    if (key == "freeze") return freezePool.Get();
    if (key == "help") return helpPool.Get();
    return x2Pool.Get();
}

}  // namespace App::Component::Game
