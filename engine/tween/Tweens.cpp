// The tween makers: value tweens over a getter and a setter, the transform
// shorthands built on them, rotations and shakes.
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace engine::Tweens {

namespace {

// Mixing written as a*(1-t) + b*t, which is exact at both ends: a finished
// tween holds exactly its end value, a rewound one exactly its start value.
float Mix(float a, float b, float t) {
    // The factor t is not clamped, so an easing that overshoots carries the value past its end:
    // Mix(2, 4, 1.5) gives -1 + 6 = 5.
    return a * (1 - t) + b * t;
}
Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

float Plus(float a, float b) {
    return a + b;
}
Vec2 Plus(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 Plus(Vec3 a, Vec3 b) {
    return a + b;
}
Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// From the getter's value at the start to the end value (or the start plus
// the end value when relative).
template <class T>
class ValueTween : public TweenCore {
  public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endValue(endValue) {}

  protected:
    // Both ends are fixed here and not in the constructor, so the path begins at what the property
    // holds when Startup runs. Apply only mixes these two stored values and never calls the getter
    // again.
    void Startup() override {
        // Without a getter the path starts from a value-initialised T, which is 0 for a float.
        _from = _getter ? _getter() : T{};
        // With a start of 5 and an end value of 2, a relative tween ends on 7 and an absolute one
        // on 2.
        _to = relative ? Plus(_from, _endValue) : _endValue;
        // Has to follow both assignments: RotateTween works out its new start from the end.
        Adjust(_from, _to);
    }
    void Apply(float eased, int) override {
        if (_setter) _setter(Mix(_from, _to, eased));
    }
    // A subclass may reshape the path once both ends are known.
    virtual void Adjust(T&, T&) {}

  private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _endValue;
    T _from{}, _to{};
};

// Euler angles; in the fast mode each axis turns the short way, and the path is
// shifted by whole turns so that it still ends on the asked angles.
class RotateTween : public ValueTween<Vec3> {
  public:
    RotateTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                RotateMode mode)
        : ValueTween(std::move(getter), std::move(setter), endValue), _mode(mode) {}

  protected:
    // Only the start is shifted, so the first angles look the same and the last ones are exactly
    // those asked for. A relative rotation is left alone, because its end value is itself the
    // amount to turn.
    void Adjust(Vec3& from, Vec3& to) override {
        if (_mode != RotateMode::Fast || relative) return;
        auto shortWay = [](float a, float b) {
            // fmod keeps the sign of b - a, so d lies between -360 and 360 and one correction is
            // enough. From 10 to 350, d is 340, then -20, and the start becomes 370: the axis
            // turns back 20 degrees.
            float d = std::fmod(b - a, 360.0f);
            if (d > 180) d -= 360;
            // A half turn comes out as +180 either way: from 180 to 0 the start becomes -180 and
            // the angle rises.
            if (d <= -180) d += 360;
            return b - d;
        };
        from = {shortWay(from.x, to.x), shortWay(from.y, to.y), shortWay(from.z, to.z)};
    }

  private:
    RotateMode _mode;
};

// A path of random offsets around the start position, ending on it.
class ShakeTween : public TweenCore {
  public:
    ShakeTween(SceneObject* obj, float strength, int vibrato, float randomness, bool fadeOut, float duration)
        : _obj(obj) {
        // The number of segments grows with the duration to keep the pace of the shake: vibrato 10
        // over 0.5 seconds gives 5.
        int segments = static_cast<int>(std::lround(static_cast<double>(vibrato) * duration));
        // Two segments leave at least one displaced point between the resting ends, and keep the
        // divisor segments - 1 below from being 0.
        if (segments < 2) segments = 2;
        if (randomness < 0) randomness = 0;
        if (randomness > 180) randomness = 180;
        // The loop fills points 1 to segments - 1 only, so the first and last stay zero and the
        // path leaves from and returns to the origin.
        _points.assign(segments + 1, Vec2{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 1; i < segments; ++i) {
            // Each point lies roughly opposite the one before. With randomness 0 the shake runs
            // back and forth along one line; at 180 any direction can follow.
            if (i > 1) angle += 180 + Random::Range(-randomness, randomness);
            // With 5 segments and fadeOut, points 1 to 4 reach 4/4, 3/4, 2/4 and 1/4 of the
            // strength.
            float amplitude =
                fadeOut ? strength * static_cast<float>(segments - i) / (segments - 1) : strength;
            float r = angle * kDeg2Rad;
            _points[i] = {std::cos(r) * amplitude, std::sin(r) * amplitude};
        }
    }

  protected:
    // The offsets are added to this stored position, not to the current one, so they never pile up
    // from step to step.
    void Startup() override { _origin = _obj->LocalPosition(); }
    void Apply(float eased, int) override {
        int segments = static_cast<int>(_points.size()) - 1;
        // The whole part of the place picks a segment and the rest is the way along it: 0.5 of 5
        // segments is 2.5, halfway between points 2 and 3.
        float place = eased * segments;
        int i = static_cast<int>(std::floor(place));
        if (i < 0) i = 0;
        // At eased = 1 the place equals segments, which would make _points[i + 1] run past the
        // end; the last segment with a fraction of 1 is used instead.
        if (i > segments - 1) i = segments - 1;
        Vec2 offset = Mix(_points[i], _points[i + 1], place - static_cast<float>(i));
        // An easing that goes past 1 would otherwise extrapolate beyond the last point.
        if (eased >= 1) offset = {};
        // All three axes are written from the origin, so a move made by other code during the
        // shake is overwritten at the next step.
        _obj->SetLocalPosition({_origin.x + offset.x, _origin.y + offset.y, _origin.z});
    }

  private:
    SceneObject* _obj;
    std::vector<Vec2> _points;
    Vec3 _origin{};
};

Tween Start(std::shared_ptr<TweenCore> core, float duration) {
    // A negative duration becomes 0.
    core->duration = duration > 0 ? duration : 0;
    // The manager has to get the core before the next line moves it out of this variable.
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

// A tween on a scene object, with the object as its target.
template <class T>
Tween OnObject(SceneObject* obj, std::function<T()> getter, std::function<void(T)> setter, T endValue,
               float duration) {
    // A null object gives a default Tween and registers nothing, so the getter and setter, which
    // use the object unchecked, are never called.
    if (!obj) return Tween();
    return Start(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue), duration)
        .SetTarget(obj);
}

// One axis of a vector the object reads and writes whole (its position,
// world position or scale); the other axes keep whatever they hold then.
Tween OnAxis(SceneObject* obj, Vec3 (SceneObject::*get)() const, void (SceneObject::*set)(Vec3),
             float Vec3::*axis, float endValue, float duration) {
    return OnObject<float>(
        obj, [obj, get, axis] { return (obj->*get)().*axis; },
        [obj, get, set, axis](float v) {
            // Reading the vector afresh at each write lets an x tween and a y tween run together
            // on one object: writing x = 5 over (1, 2, 3) gives (5, 2, 3).
            Vec3 value = (obj->*get)();
            value.*axis = v;
            (obj->*set)(value);
        },
        endValue, duration);
}

}  // namespace

// No target is set here, so nothing ties the tween to the objects the two functions capture; a
// caller such as Fade adds the target itself.
Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              float duration) {
    return Start(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return Tween();
    // Both lambdas test this reference at each call: once it is empty, the getter yields 0 and the
    // setter does nothing.
    Ref<Graphic> ref = graphic;
    return ToFloat([ref] { return ref ? ref->Alpha() : 0.0f; },
                   [ref](float a) {
                       if (ref) ref->SetAlpha(a);
                   },
                   endAlpha, duration)
        .SetTarget(graphic);
}

Tween ToVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration) {
    return Start(std::make_shared<ValueTween<Vec2>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

Tween ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration) {
    return Start(std::make_shared<ValueTween<Vec3>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
              float duration) {
    return Start(std::make_shared<ValueTween<Color>>(std::move(getter), std::move(setter), endValue),
                 duration);
}

// Writes x, y and z at every step, so it competes with a LocalMoveX or LocalMoveY running on the
// same object; the last write stands.
Tween LocalMove(SceneObject* obj, Vec3 endValue, float duration) {
    return OnObject<Vec3>(
        obj, [obj] { return obj->LocalPosition(); }, [obj](Vec3 v) { obj->SetLocalPosition(v); }, endValue,
        duration);
}

Tween LocalMoveX(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, &Vec3::x, endValue,
                  duration);
}

Tween LocalMoveY(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, &Vec3::y, endValue,
                  duration);
}

Tween Move(SceneObject* obj, Vec3 endValue, float duration) {
    return OnObject<Vec3>(
        obj, [obj] { return obj->Position(); }, [obj](Vec3 v) { obj->SetPosition(v); }, endValue, duration);
}

Tween MoveX(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::Position, &SceneObject::SetPosition, &Vec3::x, endValue, duration);
}

Tween MoveY(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::Position, &SceneObject::SetPosition, &Vec3::y, endValue, duration);
}

Tween LocalScale(SceneObject* obj, Vec3 endValue, float duration) {
    return OnObject<Vec3>(
        obj, [obj] { return obj->LocalScale(); }, [obj](Vec3 v) { obj->SetLocalScale(v); }, endValue,
        duration);
}

// The z scale goes to endValue as well. LocalScale deals with a null object.
Tween Scale(SceneObject* obj, float endValue, float duration) {
    return LocalScale(obj, {endValue, endValue, endValue}, duration);
}

Tween ScaleX(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::LocalScale, &SceneObject::SetLocalScale, &Vec3::x, endValue, duration);
}

Tween ScaleY(SceneObject* obj, float endValue, float duration) {
    return OnAxis(obj, &SceneObject::LocalScale, &SceneObject::SetLocalScale, &Vec3::y, endValue, duration);
}

Tween LocalRotate(SceneObject* obj, Vec3 endValue, float duration, RotateMode mode) {
    if (!obj) return Tween();
    // Built without OnObject, which can only make a plain ValueTween, so the null check and the
    // target are repeated here.
    return Start(
               std::make_shared<RotateTween>([obj] { return obj->LocalEulerAngles(); },
                                             [obj](Vec3 v) { obj->SetLocalEulerAngles(v); }, endValue, mode),
               duration)
        .SetTarget(obj);
}

Tween ShakePosition(SceneObject* obj, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    if (!obj) return Tween();
    // The duration is needed twice: ShakeTween derives its number of segments from it, and Start
    // sets the length of the tween.
    return Start(std::make_shared<ShakeTween>(obj, strength, vibrato, randomness, fadeOut, duration),
                 duration)
        .SetTarget(obj);
}

}  // namespace engine::Tweens
