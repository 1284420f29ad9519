// The functions that make tweens.
//
// Generic tweens go from the value a getter reads when the tween starts to an
// end value, writing through a setter: one function per value type, named
// after it, so that the meaning never changes with the type of a literal.
// Slider values, canvas group fades and text typing are float tweens whose
// setter does the work; a graphic's alpha has a shorthand of its own.
//
// Scene object shorthands tween a transform and take the object as their
// target: when it is destroyed the tween dies and never touches it again.
// All durations are in seconds.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Graphic;
class SceneObject;

// How a rotation reaches its end angles.
enum class RotateMode {
    Fast,           // the short way round, at most half a turn per axis
    FastBeyond360,  // the literal way from the start angles to the end angles, full turns included
};

namespace Tweens {

Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              float duration);
Tween ToVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
Tween ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
              float duration);

// A graphic's alpha (an image's, a text's), with the graphic as the target.
Tween Fade(Graphic* graphic, float endAlpha, float duration);

// Local position.
Tween LocalMove(SceneObject* obj, Vec3 endValue, float duration);
Tween LocalMoveX(SceneObject* obj, float endValue, float duration);
Tween LocalMoveY(SceneObject* obj, float endValue, float duration);
// World position.
Tween Move(SceneObject* obj, Vec3 endValue, float duration);
Tween MoveX(SceneObject* obj, float endValue, float duration);
Tween MoveY(SceneObject* obj, float endValue, float duration);
// Local scale: all three axes, all three to one value, or one axis.
Tween LocalScale(SceneObject* obj, Vec3 endValue, float duration);
Tween Scale(SceneObject* obj, float endValue, float duration);
Tween ScaleX(SceneObject* obj, float endValue, float duration);
Tween ScaleY(SceneObject* obj, float endValue, float duration);
// Local Euler angles in degrees.
Tween LocalRotate(SceneObject* obj, Vec3 endValue, float duration, RotateMode mode = RotateMode::Fast);
// Shakes the local position in x and y around where it stands when the shake
// starts: `vibrato` shakes per second, each up to `strength` away, turning from
// the previous direction by up to `randomness` degrees off the opposite one,
// growing smaller towards the end with `fadeOut`. Ends exactly at the start.
// The offsets come from engine::Random, so the global seed repeats them.
Tween ShakePosition(SceneObject* obj, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

}  // namespace Tweens
}  // namespace engine
