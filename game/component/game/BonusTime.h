// The label that carries extra seconds, won as a step bonus on the board, from
// the tile tapped last to the time display: it shows the number (no sign)
// and flies there with the label's fly effect, popping up and shrinking away.
// The labels come from a pool of the time display.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace App::Component::Common {
class Fly;
}

namespace App::Component::Game {

class BonusTime : public engine::Component {
  public:
    // Setting: the number's text.
    engine::Ref<engine::Text> valueText;

    // The game's label: the time sign and a gold number on a user-interface
    // element with its fly effect, made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> Design();

    // Shows `value` and flies to the world point `position`; ends when landed.
    engine::Task Show(int value, engine::Vec2 position);

  protected:
    void Awake() override;

  private:
    engine::Ref<App::Component::Common::Fly> _fly;
};

}  // namespace App::Component::Game
