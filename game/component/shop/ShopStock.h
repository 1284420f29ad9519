// The player's side of one shop row: how many of the row's booster the
// player owns ("You have: 3"), and which of its offers the rubies do not
// cover: those are marked (the pill greyed, the price in red) and stay
// pressable, so that a tap still leads to the shop's "not enough" answer.
// A purchase of the row's booster counts the stock up to the new number and
// plays a short clip, so that it is seen and heard beside the ruby counter
// going down. The counts run on real time: the shop may stand over a level
// whose clock is stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class LocalizedText;
class Text;
}  // namespace engine

namespace App::Component::Shop {

class ShopStock : public engine::Component {
  public:
    struct Offer {
        engine::Ref<engine::Image> pill;
        engine::Ref<engine::Text> price;
        int cost = 0;
    };

    // Settings.
    std::string key;                           // the booster of the row
    engine::Ref<engine::LocalizedText> owned;  // "You have: {0}"
    std::vector<Offer> offers;
    engine::Color pillColor = engine::Color::White();  // an offer the rubies cover
    engine::Color priceColor = engine::Color::White();
    engine::Color shortPillColor = engine::Color::White();  // one they do not
    engine::Color shortPriceColor = engine::Color::White();
    float countTime = 0.6f;        // seconds the stock takes to count up
    std::string clip = "booster";  // played with a purchase of the row's booster

    // The number shown now, and whether an offer is marked as not affordable.
    int Shown() const { return _shown; }
    bool Affordable(size_t offer) const;

    // Shows the stock and the marks from the player's progress at once.
    void Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RubyChanged(int count, int all);
    void Purchased(const std::string& boosterKey, int count, int all);
    void ShowOwned(int count);
    void MarkOffers();

    int _shown = 0;
    engine::Tween _count;
};

}  // namespace App::Component::Shop
