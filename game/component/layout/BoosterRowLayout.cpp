// Centring a lone booster button.
#include "game/component/layout/BoosterRowLayout.h"

#include "game/component/booster/Boosters.h"

namespace App::Component::Layout {

using Panel = Component::Game::Boosters;

// Moves the panel's first place sideways whenever the panel announces its buttons, leaving its
// height and depth alone.
void BoosterRowLayout::OnEnable() {
    Listen(Panel::OnAvailable, &BoosterRowLayout::Arrange);
}

void BoosterRowLayout::Arrange(const std::vector<std::string>& available) {
    engine::SceneObject* place = firstPosition.Get();
    if (!place) return;
    const engine::Vec3 at = place->LocalPosition();
    // Only a count of exactly one centres the place; an empty list gets -gap, as two do.
    place->SetLocalPosition({available.size() == 1 ? 0.0f : -gap, at.y, at.z});
}

}  // namespace App::Component::Layout
