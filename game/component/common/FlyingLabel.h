// The short life of a pooled effect over the effects canvas: the extra turns
// and seconds, the floating scores, the multiplier's rising label, the
// flying stars and booster icons. One is taken from its pool, hung on the
// effects canvas over a world point, shown by a sequence of its own
// component (started on it, so that it ends with the label), and handed back
// to its pool once that is over; a label whose pool went meanwhile has no
// home and is destroyed.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/common/Pool.h"

namespace App::Component::Common {

class FlyingLabel {
  public:
    // Starts the label's own sequence (or returns an empty handle when the
    // label has nothing to show).
    using Start = std::function<engine::Coroutine(engine::SceneObject& label)>;

    // Shows one label from `pool` over the world point `at`, on `canvas`
    // when it still exists (else where its pool keeps it). Finishes at once
    // without a pool.
    static engine::Task Show(engine::Ref<Pool> pool, engine::Ref<engine::SceneObject> canvas, engine::Vec2 at,
                             Start start);
};

}  // namespace App::Component::Common
