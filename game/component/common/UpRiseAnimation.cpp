// The drop of a star or badge into place.
#include "game/component/common/UpRiseAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace App::Component::Common {

void UpRiseAnimation::Awake() {
    _canvasGroup = Object()->GetComponent<engine::CanvasGroup>();
}

void UpRiseAnimation::Show() {
    Object()->SetActive(true);
}

void UpRiseAnimation::Hide() {
    Object()->SetActive(false);
}

void UpRiseAnimation::SetAlpha(float value) {
    if (auto* group = Group()) group->alpha = value;
}

engine::CanvasGroup* UpRiseAnimation::Group() {
    // Looked up on use too: the element may be used before its first activation.
    if (!_canvasGroup) _canvasGroup = Object()->GetComponent<engine::CanvasGroup>();
    return _canvasGroup.Get();
}

engine::TweenSequence UpRiseAnimation::ShowTween() {
    _sequence.Kill();  // a new drop replaces one under way
    Hide();
    engine::SceneObject* o = Object();
    o->SetLocalScale({2, 2, o->LocalScale().z});
    SetAlpha(0);
    Show();

    _sequence = engine::TweenSequence::Create();
    _sequence.Append(engine::Tweens::LocalScale(o, {1, 1, 1}, duration).SetEase(easeType));
    if (engine::CanvasGroup* group = Group()) {
        _sequence.Join(engine::Tweens::ToFloat([group] { return group->alpha; },
                                               [group](float a) { group->alpha = a; }, 1, duration)
                           .SetTarget(group));
    }
    _sequence.SetDelay(0.1f)
        .SetUpdate(engine::UpdateType::Late)
        .SetUnscaled(isIndependentUpdate)
        .SetTarget(this);
    return _sequence;
}

}  // namespace App::Component::Common
