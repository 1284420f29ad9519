// The floating number over a removed tile: it fades in while it rises 50
// units and counts up to the tile's score, stays a moment, and shrinks away.
// It lives on the effects canvas and comes from the board's score pool.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace App::Component::Game {

class ScoreEffect : public engine::Component {
  public:
    // Setting: seconds the number stays at full size.
    float freezeTime = 0.5f;
    // Setting: seconds the count up takes.
    float stepTime = 0.5f;

    // The game's floating score: a bold gold number on the effects canvas,
    // made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> Design();

    engine::Task Show(int score);
    // The number shown now.
    int Shown() const { return _value; }

  protected:
    void Awake() override;

  private:
    void SetTextValue(float value);

    engine::Ref<engine::Text> _text;
    engine::SceneObject* _transform = nullptr;
    engine::Tween _countTween;
    int _value = 0;
};

}  // namespace App::Component::Game
