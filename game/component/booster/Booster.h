// One booster button of the level screen (freeze, help or x2). Tapping it
// spends one booster from the player's stock and makes it active for the
// catalogue's `numberOfUses` turns; while active the button cannot be tapped
// and a filled overlay shrinks by one step each turn. With an empty stock the
// tap asks for a purchase instead (`OnActivateFailed`, heard by the level's
// purchase pop-up). A badge shows the stock when it is above 0.
//
// Not to be confused with the catalogue record App::Entity::Booster, whose
// numbers this button reads through the data store.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace App::Component::Game {

class Booster : public engine::Component {
  public:
    enum class TypeList : std::int32_t { Freeze = 0, Help = 1, X2 = 2 };

    using ActivatedAction = void(Booster* booster);
    using ActivateFailedAction = void(const std::string& key);
    // After a successful activation.
    static inline engine::Event<ActivatedAction> OnActivated;
    // A tap with an empty stock: the key of the booster to buy.
    static inline engine::Event<ActivateFailedAction> OnActivateFailed;

    // Settings.
    engine::Ref<engine::Image> disableImage;   // fill amount = active turns left / numberOfUses
    engine::Ref<engine::SceneObject> counter;  // the stock badge
    engine::Ref<engine::Text> countText;       // the stock count
    TypeList type = TypeList::Freeze;

    // "freeze", "help" or "x2" for a type; throws std::runtime_error
    // "Booster not found" for any other value.
    static std::string GetBoosterKey(TypeList type);
    std::string Key() const { return GetBoosterKey(type); }

    // The button's tap: while play runs (status Start), spends one from the
    // stock and activates, or with none left raises OnActivateFailed.
    void Activate();
    // One active turn used; the last one makes the button tappable again.
    void NextStep();
    bool IsActive() const { return _step > 0; }
    // A won booster has landed: one more in the stock.
    void Add();

    int Step() const { return _step; }
    int DisableStep() const { return _disableStep; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Enable();
    void Disable();
    void Fill();
    void UpdateCount();

    int _step = 0;
    int _disableStep = 0;
    // False when the catalogue has no record for this button's key: the
    // button then stays inert instead of failing on every tap.
    bool _known = false;
    engine::Ref<engine::Button> _button;
};

}  // namespace App::Component::Game
