// Slides between two local positions.
#include "game/component/common/Move.h"

#include "engine/tween/Tweens.h"

namespace App::Component::Common {

void Move::Awake() {
    _transform = Object();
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
    float z = _transform->LocalPosition().z;
    return engine::Tweens::LocalMove(_transform, {to.x, to.y, z}, duration).SetEase(easeType).SetUpdate(true);
}

void Move::Place(engine::Vec2 at) {
    _transform->SetLocalPosition({at.x, at.y, _transform->LocalPosition().z});
}

}  // namespace App::Component::Common
