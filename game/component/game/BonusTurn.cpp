// The flight of the extra turns label.
#include "game/component/game/BonusTurn.h"

namespace App::Component::Game {

std::function<engine::SceneObject*()> BonusTurn::Design() {
    return DesignOf<BonusTurn>("BonusTurn", "Sprites/Item/turns");
}

}  // namespace App::Component::Game
