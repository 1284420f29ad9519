// The shop pop-up.
#include "game/component/shop/ShopWindow.h"

#include "engine/core/Engine.h"
#include "engine/ui/FocusNavigator.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Shop {

namespace {

bool IsWithin(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (const engine::SceneObject* o = object; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void ShopWindow::Awake() {
    _modalWindow = Object()->GetComponent<Common::ModalWindow>();
    _purchaseFailed = Booster::PurchaseBooster::OnPurchaseFailed.Subscribe(this, &ShopWindow::PurchaseFailed);
}

Common::ModalWindow* ShopWindow::Window() {
    if (!_modalWindow) _modalWindow = Object()->GetComponent<Common::ModalWindow>();
    return _modalWindow.Get();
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
    auto* window = Window();
    // A confirmation of the shop's own that could not be paid: the shop is
    // already coming back in its place, and now says why.
    if (afterFailure && window && window->IsShown()) return;
    if (window) window->Show();
}

void ShopWindow::OpenPurchase(Booster::PurchaseBooster& purchase, const std::string& key,
                              engine::SceneObject* offer) {
    // The shop goes first, so that the confirmation's backdrop listener is
    // the one left when the shared backdrop is shown again.
    auto* window = Window();
    if (window) window->Hide();
    auto* confirmation = purchase.Object()->GetComponent<Common::ModalWindow>();
    if (!confirmation || !purchase.Open(key)) {
        if (window) window->Show();  // refused: the shop stays
        return;
    }
    _purchase = purchase.Object();
    _offer = offer;
    _purchaseClosing = confirmation->onClosing.Subscribe(this, &ShopWindow::ComeBack);
}

void ShopWindow::ComeBack() {
    _purchaseClosing.Reset();
    if (auto* text = notEnoughText.Get()) text->SetActive(false);
    if (auto* window = Window()) window->Show();
    // The keys go on from the offer they left, not from the top of the shop.
    auto* nav = engine::Engine::Current().Find<engine::FocusNavigator>();
    if (nav && _offer && IsWithin(nav->Focused(), _purchase.Get())) nav->Focus(_offer.Get());
    _purchase = nullptr;
    _offer = nullptr;
}

}  // namespace App::Component::Shop
