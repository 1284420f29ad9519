// A shop row's stock and affordable offers.
#include "game/component/shop/ShopStock.h"

#include <cmath>

#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/managers/DataManager.h"
#include "game/managers/MusicManager.h"

namespace App::Component::Shop {

using Managers::DataManager;

// Keeps the row's number and offer colours in step with the player's progress. Enabling
// subscribes, then refreshes at once. A ruby change only recolours the offers, while a purchase of
// the row's own key also runs a tween from the number shown to the new total.
void ShopStock::OnEnable() {
    Listen(DataManager::OnRubyChanged, &ShopStock::RubyChanged);
    Listen(Booster::PurchaseBooster::OnBoosterPurchased, &ShopStock::Purchased);
    Refresh();
}

void ShopStock::OnDisable() {
    // May leave _shown partway; the Refresh on the next enabling sets the true count.
    _count.Kill();
}

void ShopStock::Refresh() {
    _count.Kill();
    ShowOwned(DataManager::Instance().GetUserBooster(key).count);
    MarkOffers();
}

// A balance equal to the cost is enough; an index past the end gives false.
bool ShopStock::Affordable(size_t offer) const {
    return offer < offers.size() && DataManager::Instance().Progress().Ruby() >= offers[offer].cost;
}

void ShopStock::ShowOwned(int count) {
    _shown = count;
    if (auto* text = owned.Get()) text->SetArguments(count);
}

void ShopStock::MarkOffers() {
    for (size_t i = 0; i < offers.size(); ++i) {
        const bool affordable = Affordable(i);
        if (auto* pill = offers[i].pill.Get()) pill->color = affordable ? pillColor : shortPillColor;
        if (auto* price = offers[i].price.Get()) price->color = affordable ? priceColor : shortPriceColor;
    }
}

void ShopStock::RubyChanged(int, int) {
    MarkOffers();
}

void ShopStock::Purchased(const std::string& boosterKey, int, int all) {
    MarkOffers();
    if (boosterKey != key) return;
    if (auto* music = Managers::MusicManager::instance.Get()) music->PlayClip(clip);
    // Stopped before _shown is read, so a purchase made mid-count goes on from the number on
    // display: stopped at 4 with 6 now owned, it runs 4 to 6.
    _count.Kill();
    const int from = _shown;
    if (all <= from || countTime <= 0) {
        ShowOwned(all);
        return;
    }
    engine::Ref<ShopStock> self = this;
    _count = engine::Tweens::ToFloat([from] { return static_cast<float>(from); },
                                     [self](float v) {
                                         // Rounded down, so 4.7 on the way to 5 still shows 4.
                                         if (self) self->ShowOwned(static_cast<int>(std::floor(v)));
                                     },
                                     static_cast<float>(all), countTime)
                 .SetUnscaled(true)
                 .SetTarget(this);
}

}  // namespace App::Component::Shop
