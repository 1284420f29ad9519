// The booster purchase pop-up.
#include "game/component/shop/PurchaseBooster.h"

#include <iostream>
#include <stdexcept>

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/booster/Booster.h"
#include "game/component/common/ModalWindow.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::Booster {

using Managers::DataManager;

void PurchaseBooster::Awake() {
    _modalWindow = Object()->GetComponent<Common::ModalWindow>();
}

Common::ModalWindow* PurchaseBooster::Window() {
    // Looked up again on use, so the order in which a scene adds the two
    // components does not matter.
    if (!_modalWindow) _modalWindow = Object()->GetComponent<Common::ModalWindow>();
    return _modalWindow.Get();
}

void PurchaseBooster::OnEnable() {
    Listen(Game::Booster::OnActivateFailed, &PurchaseBooster::OpenFailed);
}

void PurchaseBooster::OpenFailed(const std::string& key) {
    // A booster of the level whose stock ran out asks for one more: the
    // single pop-up answers, a pack pop-up of the same scene stays closed, so
    // that one tap never opens two pop-ups.
    if (!isPack) Open(key);
}

bool PurchaseBooster::Open(const std::string& key) {
    const App::Entity::Booster* booster = DataManager::Instance().GetBooster(key);
    try {
        if (!booster) throw std::runtime_error("Booster not found");
        GetBoosterSprite(key);  // a key without a picture is refused before anything changes
    } catch (const std::exception& e) {
        std::cerr << "Booster purchase: " << e.what() << ": \"" << key << "\"\n";
        return false;
    }
    _booster = booster;
    if (isPack) {
        _cost = _booster->packCost;
        _count = _booster->packCount;
    } else {
        _cost = _booster->oneCost;
        _count = 1;
    }
    UpdateWindow();
    ShowStockFull(false);
    if (auto* window = Window()) window->Show();
    return true;
}

void PurchaseBooster::UpdateWindow() {
    if (auto* title = titleText.Get())
        if (_booster->localizedName) title->SetAsset(*_booster->localizedName);
    if (auto* description = descriptionText.Get())
        if (_booster->localizedDescription) description->SetAsset(*_booster->localizedDescription);
    if (auto* pack = packCountText.Get())
        pack->SetText(_count >= 2 ? "X" + std::to_string(_count) : std::string());
    auto& data = DataManager::Instance();
    if (auto* cost = costCountText.Get()) {
        cost->SetText(std::to_string(_cost));
        cost->color = data.Progress().Ruby() >= _cost ? costColor : shortCostColor;
    }
    if (auto* owned = ownedText.Get()) owned->SetArguments(data.GetUserBooster(_booster->key).count);
    if (auto* image = boosterImage.Get()) image->sprite = GetBoosterSprite(_booster->key);
}

void PurchaseBooster::ShowStockFull(bool full) {
    // The refusal takes the description's place, which says nothing the
    // player needs while the booster cannot be bought.
    if (auto* text = stockFullText.Get()) {
        text->SetActive(full);
        if (auto* description = descriptionText.Get()) description->Object()->SetActive(!full);
    }
}

std::string PurchaseBooster::GetBoosterSprite(const std::string& key) const {
    if (key == "help") return helpSprite;
    if (key == "freeze") return freezeSprite;
    if (key == "x2") return x2Sprite;
    throw std::runtime_error("Booster not found");
}

void PurchaseBooster::Purchase() {
    if (!_booster) return;
    const std::string key = _booster->key;
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::BoosterPurchase,
                                                         "booster_key", key);
    auto& data = DataManager::Instance();
    // Asked before the rubies: with a full stock, more rubies would not help.
    if (data.BoosterRoom(key) < _count) {
        ShowStockFull(true);
        return;
    }
    if (data.Progress().Ruby() < _cost)
        if (auto* window = Window()) window->Hide();

    // The rubies and the boosters change together or not at all: a refusal
    // of the payment changes nothing, and a failure to add the boosters
    // gives the rubies back.
    try {
        data.RemoveRuby(_cost);
    } catch (const std::exception&) {
        OnPurchaseFailed();
        return;
    }
    try {
        data.AddBooster(key, _count);
    } catch (const std::exception&) {
        data.AddRuby(_cost);
        OnPurchaseFailed();
        return;
    }
    OnBoosterPurchased(key, _count, data.GetUserBooster(key).count);
    if (hideAfterPurchase)
        if (auto* window = Window()) window->Hide();
}

}  // namespace App::Component::Booster
