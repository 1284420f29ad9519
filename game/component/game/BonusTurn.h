// The label that carries extra turns, won as a step bonus on the board, from
// the tile tapped last to the turn display: it shows the number (no sign)
// and flies there with the label's fly effect, popping up and shrinking away.
// The labels come from a pool of the turn display.
#pragma once

#include <functional>

#include "game/component/game/FlyingNumber.h"

namespace App::Component::Game {

class BonusTurn : public FlyingNumber {
  public:
    // The game's label: the turn sign and a gold number on a user-interface
    // element with its fly effect, made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> Design();
};

}  // namespace App::Component::Game
