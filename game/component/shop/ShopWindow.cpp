// The shop pop-up.
#include "game/component/shop/ShopWindow.h"

#include "game/component/common/ModalWindow.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Shop {

void ShopWindow::Awake() {
    _modalWindow = Object()->GetComponent<Common::ModalWindow>();
    _purchaseFailed = Booster::PurchaseBooster::OnPurchaseFailed.Subscribe(this, &ShopWindow::PurchaseFailed);
}

Common::ModalWindow* ShopWindow::Window() {
    if (!_modalWindow) _modalWindow = Object()->GetComponent<Common::ModalWindow>();
    return _modalWindow;
}

void ShopWindow::Open() {
    Show(false);
}

void ShopWindow::PurchaseFailed() {
    Show(true);
}

void ShopWindow::Show(bool afterFailure) {
    if (auto* text = notEnoughText.Get()) text->SetActive(afterFailure);
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::OpenShop);
    if (auto* window = Window()) window->Show();
}

}  // namespace App::Component::Shop
