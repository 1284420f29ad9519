// Slides between two local positions.
#include "game/component/common/Move.h"

#include "engine/tween/Tweens.h"

namespace App::Component::Common {

void Move::Awake() {
    Place(start);
}

void Move::Show() {
    showTween = SlideTo(end);
}

void Move::Hide() {
    hideTween = SlideTo(start);
}

void Move::SetEnd() {
    showTween.Kill();
    hideTween.Kill();
    Place(end);
}

engine::Tween Move::SlideTo(engine::Vec2 to) {
    // The newer slide rules: two slides on one position would fight.
    showTween.Kill();
    hideTween.Kill();
    float z = Object()->LocalPosition().z;
    return engine::Tweens::LocalMove(Object(), {to.x, to.y, z}, duration).SetEase(easeType).SetUnscaled();
}

void Move::Place(engine::Vec2 at) {
    Object()->SetLocalPosition({at.x, at.y, Object()->LocalPosition().z});
}

}  // namespace App::Component::Common
