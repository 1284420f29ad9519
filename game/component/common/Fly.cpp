// The flight of a label to a world point.
//
// A user-interface element does not live in world space, so an element under a
// canvas is placed through the canvas (its pivot shown over the world point);
// any other object moves its world position directly.
#include "game/component/common/Fly.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace App::Component::Common {

namespace {

engine::Vec2 WorldOf(engine::SceneObject* o) {
    if (o->Rect())
        if (auto* canvas = engine::Canvas::Of(o)) return canvas->ElementWorldPosition(o).xy();
    return o->Position().xy();
}

void SetWorldOf(engine::SceneObject* o, engine::Vec2 p) {
    if (o->Rect()) {
        if (auto* canvas = engine::Canvas::Of(o)) {
            canvas->SetElementWorldPosition(o, p);
            return;
        }
    }
    engine::Vec3 w = o->Position();
    o->SetPosition({p.x, p.y, w.z});
}

}  // namespace

engine::Task Fly::Show(engine::Vec2 position) {
    engine::SceneObject* o = Object();
    // A new flight replaces one under way.
    _moveSequence.Kill();
    _scaleSequence.Kill();

    auto x = engine::Tweens::ToFloat([o] { return WorldOf(o).x; },
                                     [o](float v) {
                                         SetWorldOf(o, {v, WorldOf(o).y});
                                     },
                                     position.x, _moveTime)
                 .SetTarget(o);
    auto y = engine::Tweens::ToFloat([o] { return WorldOf(o).y; },
                                     [o](float v) {
                                         SetWorldOf(o, {WorldOf(o).x, v});
                                     },
                                     position.y, _moveTime)
                 .SetTarget(o)
                 .SetEase(engine::Ease::OutQuint);
    _moveSequence = engine::TweenSequence::Create();
    _moveSequence.Append(x).Join(y).SetTarget(this);

    o->SetLocalScale({0, 0, 0});
    _scaleSequence = engine::TweenSequence::Create();
    _scaleSequence.Append(engine::Tweens::Scale(o, 1, _showTime))
        .Append(engine::Tweens::Scale(o, 0, _hideTime).SetEase(engine::Ease::InCubic))
        .SetTarget(this);

    // The wait is a named local: a lambda temporary inside the co_await
    // expression itself is destroyed twice by some compilers.
    engine::Wait flying = engine::WaitWhile(
        [move = _moveSequence, scale = _scaleSequence] { return move.IsActive() || scale.IsActive(); });
    co_await flying;
}

}  // namespace App::Component::Common
