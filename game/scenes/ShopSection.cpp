// The shop section's object trees and their wiring.
//
// Components that read their settings when they wake are made on an inactive
// object, given their settings, and woken by activating it.
#include "game/scenes/ShopSection.h"

#include <string>

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/layout/CoverTarget.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/shop/ModalRubyCount.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/RubyCount.h"
#include "game/component/shop/ShopStock.h"
#include "game/component/shop/ShopWindow.h"
#include "game/managers/DataManager.h"
#include "game/scenes/SceneKit.h"

namespace App::Scenes {
using Component::Layout::CoverTarget;
using Component::Layout::LandscapeLayout;

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
namespace Common = Component::Common;
using Component::Booster::PurchaseBooster;

using Kit::Wake;

// The close button in a pop-up's corner.
void CloseButton(SceneObject* panel, Common::ModalWindow* window) {
    Kit::OnClick(Kit::CloseButton(panel), window, &Common::ModalWindow::Hide);
}

// The pop-up's ribbon with its title, narrower than the panel by the close
// button's width, so that the button in the corner stays clear of its tail.
engine::LocalizedText* Ribbon(SceneObject* panel, const std::string& title, engine::Color tint,
                              engine::Color ink, float size) {
    // A `y` of 0 puts the ribbon's centre on the panel's top edge, so half of its 246 units stand
    // above the panel. BuildPurchase passes an empty title and hands the returned label to its
    // component.
    auto* titleObject = Kit::Ribbon(panel, 0, {660, 246}, {460, 96}, tint);
    auto* label = Kit::AddLabel(titleObject, title, size, ink);
    Kit::OneLine(label);
    return label;
}

PurchaseBooster* BuildPurchase(SceneObject* windows, Common::Fader* fader,
                               const ShopSection::Settings& settings, const std::string& name, bool isPack) {
    auto* root = Kit::Centered(name, windows, {0, 0}, {840, 1000});
    PurchaseBooster* purchase = nullptr;
    Wake(root, [&] {
        Kit::AddPanel(root, P::Ivory);
        auto* window = root->AddComponent<Common::ModalWindow>();
        window->fader = fader;
        window->stopTimer = settings.stopTimer;
        auto* title = Ribbon(root, "", P::Accent, P::AccentInk, 56);
        auto* pictureObject = Kit::Node("Picture", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -290}, {250, 250});
        auto* picture = Kit::AddImage(pictureObject, "Item/booster_freeze");
        picture->raycastTarget = false;
        auto* packObject = Kit::Node("Pack", pictureObject, {0.9f, 0.1f}, {0.5f, 0.5f}, {0, 0}, {160, 80});
        auto* pack = Kit::AddText(packObject, "", 56, P::Ink);
        pack->wrap = false;
        // What the player owns, between the picture and the description.
        auto* ownedObject = Kit::Node("Owned", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -448}, {600, 56});
        auto* owned = Kit::AddLabel(ownedObject, "", 40, P::Grey);
        owned->SetArguments(0);
        owned->SetAsset("Localization/shop.owned");
        Kit::OneLine(owned);
        auto* descriptionObject = Kit::Node("Description", root, {0.5f, 1}, {0.5f, 1}, {0, -486}, {700, 170});
        auto* description = Kit::AddLabel(descriptionObject, "", 44, P::Ink, false);
        auto* costRow = Kit::Node("Cost", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 330}, {360, 100});
        auto* rubyObject = Kit::Node("Ruby", costRow, {0, 0.5f}, {0, 0.5f}, {30, 0}, {96, 96});
        Kit::AddImage(rubyObject, "Item/ruby")->raycastTarget = false;
        auto* costObject = Kit::Node("Value", costRow, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {210, 96});
        auto* cost = Kit::AddText(costObject, "", 72, P::Ink, true, engine::TextAnchor::MiddleLeft);
        cost->wrap = false;

        purchase = root->AddComponent<PurchaseBooster>();
        purchase->titleText = title;
        purchase->descriptionText = description;
        purchase->packCountText = pack;
        purchase->costCountText = cost;
        purchase->boosterImage = picture;
        purchase->freezeSprite = Kit::Sprite("Item/booster_freeze");
        purchase->helpSprite = Kit::Sprite("Item/booster_help");
        purchase->x2Sprite = Kit::Sprite("Item/booster_x2");
        purchase->isPack = isPack;
        purchase->hideAfterPurchase = true;
        // Said in the description's place only when the stock cannot take
        // what is on offer.
        auto* full = Kit::Node("StockFull", root, {0.5f, 1}, {0.5f, 1}, {0, -486}, {700, 170});
        Kit::AddLabel(full, "Localization/purchase.stock_full", 48, P::Red, false);
        full->SetActive(false);
        purchase->stockFullText = full;
        purchase->ownedText = owned;
        purchase->costColor = P::Ink;
        purchase->shortCostColor = P::Red;
        auto* buy = Kit::PillButton("Buy", root, {0, -360}, {460, 160}, "Localization/common.button.buy",
                                    P::Accent, P::AccentInk);
        Kit::OnClick(buy, purchase, &PurchaseBooster::Purchase);
        CloseButton(root, window);
    });
    return purchase;
}

// The shop's rows: their size, and the pictures and offers in them (the
// offers' left edges from the row's, their size).
constexpr Vec2 kShopRow{840, 230};
constexpr float kPictureSide = 150;
constexpr float kOffersLeft = 186;
constexpr Vec2 kOffer{312, 124};
// The top line of a row: the name, and the stock at the right end.
constexpr float kOwnedWidth = 250;
constexpr float kNameWidth = kShopRow.x - kOffersLeft - 10 - kOwnedWidth - 34;

// An offer the rubies do not cover: a grey pill with its price in red.
constexpr engine::Color kShortPill = engine::Color::Hex(0xC9CCD6);

// One offer of a shop row: a pill with the quantity at its left end and the
// price with its ruby at the right, both well inside the pill's ends.
engine::Button* OfferButton(SceneObject* row, const std::string& name, float x, int count, int price,
                            Component::Shop::ShopStock& stock) {
    auto* object = Kit::Node(name, row, {0, 0}, {0, 0}, {x, 22}, kOffer);
    auto* pill = Kit::AddSliced(object, "Ui/button_pill", {384, 136}, {64, 0}, kOffer.y / 136.0f, P::Accent);
    auto* button = object->AddComponent<engine::Button>();
    // The pill's face: its lip takes the bottom of the sprite.
    auto* face = Kit::Node("Face", object, {0.5f, 0.56f}, {0.5f, 0.5f}, {0, 0}, {kOffer.x - 72, 80});
    auto* quantity = Kit::Node("Count", face, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
    Kit::OneLine(Kit::AddText(quantity, "×" + std::to_string(count), 44, P::AccentInk, true,
                              engine::TextAnchor::MiddleLeft));
    auto* ruby = Kit::Node("Ruby", face, {1, 0.5f}, {1, 0.5f}, {0, 0}, {54, 54});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* cost = Kit::Node("Price", face, {1, 0.5f}, {1, 0.5f}, {-58, 0}, {110, 80});
    auto* priceText = Kit::OneLine(
        Kit::AddText(cost, std::to_string(price), 44, P::AccentInk, true, engine::TextAnchor::MiddleRight));
    stock.offers.push_back({pill, priceText, price});
    return button;
}

Common::ModalWindow* BuildShop(SceneObject* windows, Common::Fader* fader,
                               const ShopSection::Settings& settings, PurchaseBooster* single,
                               PurchaseBooster* pack, Component::Shop::ShopWindow*& shop) {
    auto* root = Kit::Centered("ShopWindow", windows, {0, 0}, {900, 1280});
    Common::ModalWindow* window = nullptr;
    Wake(root, [&] {
        Kit::AddPanel(root, P::Ivory);
        window = root->AddComponent<Common::ModalWindow>();
        window->fader = fader;
        window->stopTimer = settings.stopTimer;
        Ribbon(root, "Localization/shop.title", P::Red, P::White, 60);
        // Said only when the shop opens for a purchase that could not be paid.
        auto* warning = Kit::Node("NotEnough", root, {0.5f, 1}, {0.5f, 1}, {0, -150}, {780, 70});
        Kit::AddLabel(warning, "Localization/purchase.not_enough", 50, P::Red);
        auto* text = Kit::Node("Text", root, {0.5f, 1}, {0.5f, 1}, {0, -225}, {780, 60});
        Kit::AddLabel(text, "Localization/shop.text", 42, P::Grey, false);
        shop = root->AddComponent<Component::Shop::ShopWindow>();
        shop->notEnoughText = warning;

        auto& data = Managers::DataManager::Instance();
        const char* keys[3] = {"freeze", "help", "x2"};
        int shown = 0;
        for (const char* k : keys) {
            const std::string key = k;
            const App::Entity::Booster* booster = data.GetBooster(key);
            if (!booster) continue;  // a catalogue without it offers nothing for it
            auto* row = Kit::Node("Row" + std::to_string(shown + 1), root, {0.5f, 1}, {0.5f, 1},
                                  {0, -310 - 250.0f * static_cast<float>(shown)}, kShopRow);
            ++shown;
            Kit::AddSliced(row, "Ui/panel_inset", {96, 96}, {32, 32}, 1.0f, engine::Color::White())
                ->raycastTarget = false;
            auto* picture =
                Kit::Node("Picture", row, {0, 0.5f}, {0, 0.5f}, {18, 0}, {kPictureSide, kPictureSide});
            Kit::AddImage(picture, "Item/booster_" + key)->raycastTarget = false;
            // The name at the left of the top line, the stock at its right.
            auto* name = Kit::Node("Name", row, {0, 1}, {0, 1}, {kOffersLeft + 10, -14}, {kNameWidth, 60});
            Kit::OneLine(Kit::AddLabel(name, "Localization/booster.type." + key, 46, P::Ink, true,
                                       engine::TextAnchor::MiddleLeft));
            auto* ownedObject = Kit::Node("Owned", row, {1, 1}, {1, 1}, {-24, -14}, {kOwnedWidth, 60});
            auto* owned = Kit::AddLabel(ownedObject, "", 40, P::Grey, true, engine::TextAnchor::MiddleRight);
            owned->SetArguments(0);
            owned->SetAsset("Localization/shop.owned");
            Kit::OneLine(owned);
            // Woken once its offers are in place.
            row->SetActive(false);
            auto* stock = row->AddComponent<Component::Shop::ShopStock>();
            stock->key = key;
            stock->owned = owned;
            stock->pillColor = P::Accent;
            stock->priceColor = P::AccentInk;
            stock->shortPillColor = kShortPill;
            stock->shortPriceColor = P::Red;
            const float packLeft = kShopRow.x - 16 - kOffer.x;
            // The shop steps aside for the offer's confirmation and comes
            // back once it closes.
            auto offer = [key](Component::Shop::ShopWindow& shop, PurchaseBooster& purchase,
                               engine::Button& button) { shop.OpenPurchase(purchase, key, button.Object()); };
            engine::Button* one = OfferButton(row, "Single", kOffersLeft, 1, booster->oneCost, *stock);
            Kit::OnClick(one, std::tuple{shop, single, one}, offer);
            engine::Button* many =
                OfferButton(row, "Pack", packLeft, booster->packCount, booster->packCost, *stock);
            Kit::OnClick(many, std::tuple{shop, pack, many}, offer);
            row->SetActive(true);
        }
        auto* hint = Kit::Node("Hint", root, {0.5f, 0}, {0.5f, 0}, {0, 50}, {780, 110});
        Kit::AddLabel(hint, "Localization/purchase.hint", 42, P::Grey, false);
        CloseButton(root, window);
    });
    return window;
}

// The ruby count that comes up over every pop-up.
SceneObject* BuildRubyCount(SceneObject* windows, const ShopSection::Settings& settings) {
    // As wide and tall as what it covers, so that nothing of it peeks out
    // beside it; the ruby and its count stand together in the middle.
    auto* root = Kit::Node("Rubies", windows, settings.rubyAnchor, {0.5f, 0.5f}, settings.rubyPosition,
                           settings.rubySize);
    Wake(root, [&] {
        Kit::AddPanel(root, P::Navy, 0.7f)->raycastTarget = false;
        // The ruby's right edge is 36 left of the middle and the number starts 16 left of it, so
        // the gap between them is 20 units whatever the number.
        auto* ruby = Kit::Node("Ruby", root, {0.5f, 0.5f}, {1, 0.5f}, {-36, 0}, {110, 110});
        Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
        auto* valueObject = Kit::Node("Value", root, {0.5f, 0.5f}, {0, 0.5f}, {-16, 0}, {230, 100});
        auto* value = Kit::AddText(valueObject, "0", 72, P::White, true, engine::TextAnchor::MiddleLeft);
        Kit::OneLine(value, 44);
        // The count lies over the pop-ups but lets the pointer through to what it covers.
        root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
        root->AddComponent<Common::Alpha>();
        root->AddComponent<Common::ModalRubyCount>();
        root->AddComponent<Common::RubyCount>()->countText = value;
        if (settings.rubyCover) root->AddComponent<CoverTarget>()->target = settings.rubyCover;
    });
    // Only a count without a target to cover is placed here. One 300 wide has its centre 40 + 150
    // = 190 units from the right edge, so the margin is 40 at any width. Without a layout on
    // `windows` the place from the settings stays.
    if (!settings.rubyCover)
        if (auto* layout = LandscapeLayout::Of(windows))
            layout->Place(root, {1, 1}, {0.5f, 0.5f}, {-40 - settings.rubySize.x * 0.5f, -120},
                          settings.rubySize);
    return root;
}

}  // namespace

// The two purchase pop-ups come first, because the shop's offers need them, and the ruby count
// last, so that it lies over all of them. The fader must exist already; MakeBackdrop makes it, and
// calling that first puts the backdrop behind the pop-ups.
ShopSection ShopSection::Build(SceneObject* windows, Common::Fader* fader, const Settings& settings) {
    ShopSection section;
    section.purchase = BuildPurchase(windows, fader, settings, "PurchaseWindow", false);
    section.packPurchase = BuildPurchase(windows, fader, settings, "PackWindow", true);
    section.shopWindow =
        BuildShop(windows, fader, settings, section.purchase, section.packPurchase, section.shop);
    section.rubies = BuildRubyCount(windows, settings);
    return section;
}

Common::Fader* ShopSection::MakeBackdrop(SceneObject* windows, bool continueHint) {
    auto* backdrop = Kit::Stretch("Fader", windows);
    Common::Fader* fader = nullptr;
    Wake(backdrop, [&] {
        Kit::AddImage(backdrop, "", P::Backdrop);  // a plain fill: nothing to rasterise
        backdrop->AddComponent<engine::Button>()->pressedScale = 1;
        if (continueHint) {
            // On a dark pill, so that it reads wherever the tutorial puts it,
            // over the dimmed board too.
            auto* hint = Kit::Node("Continue", backdrop, {0.5f, 0}, {0.5f, 0}, {0, 160}, {760, 84});
            Kit::AddSliced(hint, "Ui/button_pill", {384, 136}, {64, 0}, 84.0f / 136.0f,
                           engine::Color::Hex(0x0E1533, 0.85f))
                ->raycastTarget = false;
            auto* hintText = Kit::StretchEdges("Text", hint, 36, 0, 36, 0);
            Kit::OneLine(Kit::AddLabel(hintText, "Localization/common.tap_to_continue", 44, P::Muted, false));
            hint->SetActive(false);
            fader = backdrop->AddComponent<Common::Fader>();
            fader->continueText = hint;
        } else {
            fader = backdrop->AddComponent<Common::Fader>();
        }
        fader->showFade = 0.6f;
        fader->fadeTime = 0.2f;
    });
    return fader;
}

}  // namespace App::Scenes
