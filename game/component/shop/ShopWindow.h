// The shop pop-up, where boosters are offered for rubies. It opens from the
// menus' shop buttons and by itself when a purchase fails (too few rubies),
// so it listens for failed purchases for its whole life, hidden or not. Its
// "not enough rubies" line shows only when a failed purchase opened it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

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

  protected:
    void Awake() override;

  private:
    void PurchaseFailed();
    void Show(bool afterFailure);
    Common::ModalWindow* Window();

    Common::ModalWindow* _modalWindow = nullptr;
    // Heard from its waking to its destruction, while hidden too.
    engine::Subscription _purchaseFailed;
};

}  // namespace App::Component::Shop
