// One booster row of the level information panel: a switch that says
// whether the booster goes into the level, the player's stock of it, and a
// button beside it that opens the purchase pop-up for it.
//
// A booster the level does not allow is greyed out (alpha 0.5), off, with
// neither stock nor add button. On a level that allows one or two boosters
// the allowed ones are on and fixed; on a level that allows all three the
// switch starts from the stored pick and the player may change it. Every
// change of the switch, a tap or `SetData`, raises `OnChange`.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
class Text;
class Toggle;
}  // namespace engine

namespace App::Entity {
class Level;
}

namespace App::Component::Level {

class BoosterToggle : public engine::Component {
  public:
    using ChangeAction = void(BoosterToggle* toggle);
    static inline engine::Event<ChangeAction> OnChange;

    // Settings: which booster (a `Level::Boosters` flag), the stock badge and
    // its number, the add button.
    int type = 0;
    engine::Ref<engine::SceneObject> count;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::SceneObject> addButton;

    // Sets the row up for `level`, which allows `countAll` boosters; `select`
    // is the stored pick.
    void SetData(const Entity::Level& level, int countAll, int select);
    // The switch's value-changed handler: raises OnChange(this).
    void Changed();
    bool IsOn() const;
    // "freeze", "help" or "x2"; throws std::runtime_error "Booster not found"
    // for any other type.
    std::string GetBoosterKey() const;
    // The store key of the pick: "select_" and the booster key.
    std::string SelectKey() const { return "select_" + GetBoosterKey(); }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void ValueChanged(bool) { Changed(); }
    engine::Toggle* Switch();

    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::CanvasGroup> _group;
};

}  // namespace App::Component::Level
