// The floating number over a removed tile: it fades in while it rises 50
// units and counts up to the tile's score, stays a moment, and shrinks away.
// It lives on the effects canvas and comes from the board's score pool; the
// number is a Counter with its text, on the effect or on a child of it, and
// it stands on a dark plate that fades with it, so that it reads over the
// light tiles as well as over the dark board.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/component/common/Counter.h"

namespace App::Component::Game {

class ScoreEffect : public engine::Component {
  public:
    // Setting: seconds the number stays at full size.
    float freezeTime = 0.5f;
    // Setting: the plate under the number, or none; it shows at the alpha
    // it has when the effect wakes.
    engine::Ref<engine::Image> plate;

    // The game's floating score: a bold gold number with its counter on a
    // dark plate, made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> Design();

    engine::Task Show(int score);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Text> _text;
    float _plateAlpha = 1;
    engine::Ref<App::Component::Common::Counter> _counter;
};

}  // namespace App::Component::Game
