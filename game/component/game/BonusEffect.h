// The small label that rises from the multiplier bar when the multiplier
// grows: "+1" or "+0.5" (the number as the current language writes it). It
// fades in while it rises 25 units, stays `freezeTime` seconds and shrinks
// away, all on the game clock. The labels come from the bar's pool.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace App::Component::Game {

class BonusEffect : public engine::Component {
  public:
    // Setting: seconds the label stays at full size.
    float freezeTime = 0.5f;

    // The game's label: a bold accent number on a user-interface element,
    // made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> Design();

    // Rises with "+`value`" and shrinks away; ends when gone.
    engine::Task Show(float value);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Text> _text;
};

}  // namespace App::Component::Game
