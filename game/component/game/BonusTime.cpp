// The flight of the extra seconds label.
#include "game/component/game/BonusTime.h"

namespace App::Component::Game {

std::function<engine::SceneObject*()> BonusTime::Design() {
    return DesignOf<BonusTime>("BonusTime", "Sprites/Item/timer");
}

}  // namespace App::Component::Game
