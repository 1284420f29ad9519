// The star mark's burst.
#include "game/component/game/StarImage.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/component/common/UpRiseAnimation.h"

namespace App::Component::Game {

namespace Tweens = engine::Tweens;

void StarImage::Awake() {
    if (auto* glow = flash.Get()) _flashScale = glow->Object()->LocalScale();
}

void StarImage::Show() {
    if (auto* picture = image.Get()) picture->ShowTween();
    engine::Image* glow = flash.Get();
    if (!glow) return;
    engine::SceneObject* o = glow->Object();
    // The burst ends shrunk to nothing and turned: it starts again from the
    // glow's own size and angle, so a mark lit a second time bursts again.
    _flashSequence.Kill();
    o->SetLocalScale(_flashScale);
    o->SetLocalEulerAngles({0, 0, 0});
    glow->SetAlpha(1);
    _flashSequence = engine::TweenSequence::Create();
    _flashSequence.Append(Tweens::Fade(glow, 0.0f, 1.0f))
        .Join(Tweens::Scale(o, 0.0f, 1.0f))
        .Join(Tweens::LocalRotate(o, {0, 0, 360}, 1.0f, engine::RotateMode::FastBeyond360))
        .SetTarget(this);
}

void StarImage::Hide() {
    if (auto* picture = image.Get()) picture->Hide();
    _flashSequence.Kill();
    if (auto* glow = flash.Get()) glow->SetAlpha(0);
}

}  // namespace App::Component::Game
