// The confirmation pop-up that sells one booster (or one pack of a booster)
// for rubies. `Open(key)` fills it with the booster's name, description,
// picture, quantity and price and grows it over the backdrop; `Purchase()`,
// the confirm button, takes the rubies and adds the boosters through the data
// store. A purchase that cannot be paid changes nothing: the pop-up shrinks
// away and `OnPurchaseFailed` makes the shop window open in its place. A
// purchase the stock cannot hold (it stops at the largest int) is refused
// before anything is paid: the pop-up stays and shows `stockFullText`, so
// that the player is not sent to buy rubies that would not help.
//
// Opened from the shop, from the level information panel, and in a level by
// a booster button whose stock is empty (`Booster::OnActivateFailed`, which
// only the single pop-ups answer). One scene may hold several of these
// pop-ups: for single boosters and for packs.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Booster.h"

namespace engine {
class Image;
class LocalizedText;
class Text;
}  // namespace engine

namespace App::Component::Common {
class ModalWindow;
}

namespace App::Component::Booster {

class PurchaseBooster : public engine::Component {
  public:
    // `key` bought, `count` boosters received, `all` of them owned now.
    using BoosterPurchased = void(const std::string& key, int count, int all);
    using PurchaseFailed = void();
    static inline engine::Event<BoosterPurchased> OnBoosterPurchased;
    static inline engine::Event<PurchaseFailed> OnPurchaseFailed;

    // Settings.
    engine::Ref<engine::LocalizedText> titleText, descriptionText;
    engine::Ref<engine::Text> packCountText, costCountText;
    engine::Ref<engine::Image> boosterImage;
    std::string helpSprite, freezeSprite, x2Sprite;
    bool isPack = false;
    bool hideAfterPurchase = false;
    // Shown in the description's place while a purchase stands refused
    // because the stock is full.
    engine::Ref<engine::SceneObject> stockFullText;
    // Optional: how many of the booster the player owns ("You have: {0}"),
    // and the price's colour when the rubies cover it and when they do not.
    engine::Ref<engine::LocalizedText> ownedText;
    engine::Color costColor = engine::Color::White();
    engine::Color shortCostColor = engine::Color::White();

    // Prepares the pop-up for the booster `key` and opens it. Returns false,
    // leaving the pop-up closed and unchanged, when the catalogue has no such
    // booster or there is no picture for it ("Booster not found", written to
    // stderr).
    bool Open(const std::string& key);
    // The confirm button: pays and adds, or reports a failed purchase (or a
    // full stock).
    void Purchase();

    // The offer on show, or nullptr before the first Open.
    const App::Entity::Booster* Offer() const { return _booster; }
    int Cost() const { return _cost; }
    int Count() const { return _count; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void OpenFailed(const std::string& key);
    void UpdateWindow();
    void ShowStockFull(bool full);
    // The picture of a key; throws std::runtime_error "Booster not found".
    std::string GetBoosterSprite(const std::string& key) const;
    Common::ModalWindow* Window();

    engine::Ref<Common::ModalWindow> _modalWindow;
    const App::Entity::Booster* _booster = nullptr;
    int _cost = 0;
    int _count = 0;
};

}  // namespace App::Component::Booster
