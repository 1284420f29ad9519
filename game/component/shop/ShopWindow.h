// The shop pop-up, where boosters are offered for rubies. It opens from the
// menus' shop buttons and by itself when a purchase fails (too few rubies),
// so it listens for failed purchases for its whole life, hidden or not. Its
// "not enough rubies" line shows only when a failed purchase opened it.
//
// An offer of the shop hands over to its confirmation pop-up: the shop
// shrinks away while the confirmation grows, and when the confirmation
// closes (bought, cancelled or Escape) the shop grows back in its place, with
// the keyboard's focus on the offer it left from, so the player can buy more.
// Coming back is not an opening of the shop: "open_shop" is logged only by
// Open and by a failed purchase, as before.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Booster {
class PurchaseBooster;
}
namespace App::Component::Common {
class ModalWindow;
}

namespace App::Component::Shop {

class ShopWindow : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::SceneObject> notEnoughText;

    // Logs "open_shop" and grows the pop-up over the backdrop.
    void Open();
    // An offer (the button `offer`): the shop steps aside for `purchase`,
    // opened for the booster `key`, and comes back once it closes. Nothing
    // changes when the pop-up refuses the key.
    void OpenPurchase(Booster::PurchaseBooster& purchase, const std::string& key, engine::SceneObject* offer);

  protected:
    void Awake() override;

  private:
    void PurchaseFailed();
    void Show(bool afterFailure);
    // The confirmation handed over to has started to close.
    void ComeBack();
    Common::ModalWindow* Window();

    engine::Ref<Common::ModalWindow> _modalWindow;
    // Heard from its waking to its destruction, while hidden too.
    engine::Subscription _purchaseFailed;
    // While a confirmation opened from an offer is up: its closing, the
    // pop-up itself and the offer.
    engine::Subscription _purchaseClosing;
    engine::Ref<engine::SceneObject> _purchase;
    engine::Ref<engine::SceneObject> _offer;
};

}  // namespace App::Component::Shop
