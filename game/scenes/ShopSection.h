// The shop as a section of a scene: the pop-ups any screen that sells
// boosters builds into its windows' canvas, over that canvas's backdrop.
//
// - "PurchaseWindow": the confirmation pop-up for one booster, opened with a
//   booster key (a booster row's add button, a shop row, or a booster button
//   of the level whose stock is empty);
// - "PackWindow": the same pop-up for a pack of the booster;
// - "ShopWindow": every booster of the catalogue with two offers, one booster
//   and one pack, each at the catalogue's price; it opens from a shop button,
//   and by itself when a purchase cannot be paid (then it says so); an offer
//   opens its confirmation in the shop's place, and the shop comes back when
//   the confirmation closes;
// - "Rubies": the ruby count that comes up over every pop-up of the scene.
//
// `MakeBackdrop` makes the shared backdrop such a canvas needs.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace App::Component::Booster {
class PurchaseBooster;
}
namespace App::Component::Common {
class Fader;
class ModalWindow;
}  // namespace App::Component::Common
namespace App::Component::Shop {
class ShopWindow;
}

namespace App::Scenes {

class ShopSection {
  public:
    struct Settings {
        // The pop-ups stop the game clock while open (a level being played).
        bool stopTimer = false;
        // Where the ruby count stands on the windows' canvas: a point of the
        // canvas (0..1), its centre's offset from there and its size.
        engine::Vec2 rubyAnchor{0.5f, 1};
        engine::Vec2 rubyPosition{-25, -147};
        engine::Vec2 rubySize{560, 182};
        // The element of the screen the ruby count lies over, wherever the
        // window's shape puts it. Without one it keeps the place above in an
        // upright window and stands in the top right corner of a landscape
        // one, clear of the pop-ups in the middle.
        engine::SceneObject* rubyCover = nullptr;
    };

    Component::Booster::PurchaseBooster* purchase = nullptr;      // one booster
    Component::Booster::PurchaseBooster* packPurchase = nullptr;  // a pack
    Component::Shop::ShopWindow* shop = nullptr;
    Component::Common::ModalWindow* shopWindow = nullptr;
    engine::SceneObject* rubies = nullptr;

    // Builds the section under `windows` (a canvas above the screen), whose
    // pop-ups grow over `fader`.
    static ShopSection Build(engine::SceneObject* windows, Component::Common::Fader* fader,
                             const Settings& settings);

    // The height of a pop-up canvas in a landscape window: the shop, its
    // ribbon above it, and 40 units clear of the window's edges.
    static constexpr float kLandscapeHeight = 1610;

    // The backdrop under the pop-ups of `windows`, stretched over it; with
    // `continueHint` it carries the "tap to continue" line the level's
    // banners show.
    static Component::Common::Fader* MakeBackdrop(engine::SceneObject* windows, bool continueHint = false);
};

}  // namespace App::Scenes
