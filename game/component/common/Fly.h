// A label that flies to a point of the world while it pops up and shrinks
// away (a won bonus flying to its counter, a score flying to the bar). The
// flight and the pop run on the game clock: they stand still while it is
// stopped. With the defaults the label arrives after 0.8 s, just as it has
// shrunk to nothing.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSequence.h"

namespace App::Component::Common {

class Fly : public engine::Component {
  public:
    // Settings, in seconds.
    float _moveTime = 0.8f;
    float _showTime = 0.1f;
    float _hideTime = 0.7f;

    // The running flight and pop.
    engine::TweenSequence _moveSequence;
    engine::TweenSequence _scaleSequence;

    // Flies to `position` (world), x on the default curve and y with out-quint,
    // while the scale goes 0 -> 1 -> 0 (the shrink with in-cubic); finishes
    // when both are done.
    engine::Task Show(engine::Vec2 position);
};

}  // namespace App::Component::Common
