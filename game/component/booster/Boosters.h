// The booster panel of the level screen: it picks which boosters the level
// shows (at most two), builds their buttons in two places, starts each
// booster's immediate effect when it is activated, counts every button down
// one turn per success or wrong pick, flies boosters won on the board to
// their buttons, and activates a booster bought in the level at once.
//
// Which buttons: a level allows some of freeze, help and x2 (its `booster`
// flags). With one or two allowed, all of them show; with all three, only
// those the player selected before the level ("select_freeze",
// "select_help", "select_x2" equal to 1; a missing key counts as 0), and of
// three selected two at random. The order on the panel is x2, help, freeze.
// A level that allows none removes the panel's scene object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/booster/Booster.h"
#include "game/component/common/Pool.h"
#include "game/entity/Level.h"

namespace App::Component::Game {

class Boosters : public engine::Component {
  public:
    using Pool = App::Component::Common::Pool;
    using Template = Pool::Template;

    using AvailableAction = void(const std::vector<std::string>& available);
    // Raised once, with the keys put on the panel in panel order.
    static inline engine::Event<AvailableAction> OnAvailable;

    // Settings.
    engine::Ref<engine::SceneObject> firstPosition, secondPosition;
    Template freezeTemplate, helpTemplate, x2Template;
    // Flying icons, each carrying a Fly.
    engine::Ref<Pool> freezePool, helpPool, x2Pool;

    // Chooses and builds the buttons, or removes the panel.
    void SetLevel(const App::Entity::Level& level);
    // Every button counts down one turn, in panel order.
    void Done();
    bool IsActiveFreeze() const;
    bool IsActiveHelp() const;
    bool IsActiveX2() const;
    // The immediate effect of an activation: freeze holds the multiplier,
    // help shows the pair at once; x2 acts at each success.
    void ActivatedBooster(Booster* booster);
    // A booster won on the board at `position` (world) flies to its button
    // and is added to the stock when it lands; other step bonuses are ignored.
    void AddBonus(const std::string& type, engine::Vec2 position);
    // A booster bought in the level is activated at once.
    void UpdateBoosters(const std::string& key, int count, int all);

    // The button of a key, or nullptr when that booster is not on the panel.
    // Throws std::runtime_error "Booster not found" for a key outside the three.
    Booster* GetBoosterByKey(const std::string& key) const;

    const std::vector<std::string>& Available() const { return _available; }
    const std::vector<engine::Ref<engine::SceneObject>>& Buttons() const { return _boosters; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Task ShowAddBonus(std::string type, engine::Vec2 position);
    Pool* PoolOf(const std::string& key) const;

    engine::Ref<engine::SceneObject> _effectCanvas;
    std::vector<std::string> _available;
    std::vector<engine::Ref<engine::SceneObject>> _boosters;
    engine::Ref<Booster> _freeze, _help, _x2;
};

}  // namespace App::Component::Game
