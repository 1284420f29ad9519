// The scene object shorthands: local and world moves, single-axis tweens that
// leave the other axes to others, scales, rotations the short and the long way,
// the shake that returns to where it started, and a graphic's fade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/Engine.h"
#include "engine/testing/TestSeed.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

class TransformTweenTest : public ::testing::Test {
  protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(TransformTweenTest, WorldMovesUnderAParentAndAxesStayIndependent) {
    auto* parent = SceneObject::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    auto* label = SceneObject::Create("label", parent);
    label->SetLocalPosition({1, 1, 0});  // world (12, 2)

    // A flight: x and y each on their own curve, together.
    TweenSequence fly = TweenSequence::Create();
    fly.Append(Tweens::MoveX(label, 20, 0.8f)).Join(Tweens::MoveY(label, 6, 0.8f).SetEase(Ease::OutQuint));
    Steps(4, 0.1f);
    EXPECT_NEAR(label->Position().x, 16, 1e-4f);
    EXPECT_NEAR(label->Position().y, 2 + 4 * EaseEval(Ease::OutQuint, 0.5f), 1e-4f);
    Steps(4, 0.1f);
    EXPECT_NEAR(label->Position().x, 20, 1e-5f);
    EXPECT_NEAR(label->Position().y, 6, 1e-5f);
    EXPECT_NEAR(label->LocalPosition().x, 5, 1e-5f);

    // The parent moves too; tweens move in the order they were made, so the
    // child's world move, made after, still lands on its world end.
    Tweens::LocalMoveY(parent, 3, 0.5f);
    Tweens::Move(label, {10, 0, 0}, 0.5f);
    Steps(5, 0.1f);
    EXPECT_NEAR(label->Position().x, 10, 1e-4f);
    EXPECT_NEAR(label->Position().y, 0, 1e-4f);
    EXPECT_EQ(parent->LocalPosition().y, 3);
}

TEST_F(TransformTweenTest, Scales) {
    auto* obj = SceneObject::Create("obj");
    obj->SetLocalScale({0, 0, 0});
    Tweens::Scale(obj, 1, 0.5f).SetEase(Ease::OutBounce).SetUnscaled();
    engine.SetTimeScale(0);
    Steps(5, 0.1f);
    EXPECT_EQ(obj->LocalScale(), Vec3::One());
    TweenSequence wobble = TweenSequence::Create();
    wobble.Append(Tweens::ScaleX(obj, 1.2f, 0.1f)).Join(Tweens::ScaleY(obj, 0.8f, 0.1f));
    wobble.Append(Tweens::LocalScale(obj, {1, 1, 5}, 0.1f));
    engine.SetTimeScale(1);
    engine.Step(0.1f);
    EXPECT_NEAR(obj->LocalScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(obj->LocalScale().y, 0.8f, 1e-5f);
    EXPECT_EQ(obj->LocalScale().z, 1);
    engine.Step(0.1f);
    EXPECT_EQ(obj->LocalScale(), (Vec3{1, 1, 5}));
}

TEST_F(TransformTweenTest, RotatesTheShortWayOrTheLongWay) {
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float halfway;  // z at half time, modulo nothing
    };
    const Case cases[] = {
        {"short, backwards over 0", 0, 270, RotateMode::Fast, -45 + 360},
        {"short, forwards over 360", 350, 10, RotateMode::Fast, 0},
        {"short, plain", 30, 90, RotateMode::Fast, 60},
        {"long, literal", 0, 270, RotateMode::FastBeyond360, 135},
        {"long, two full turns", 0, 720, RotateMode::FastBeyond360, 360},
        {"long, backwards", 90, -270, RotateMode::FastBeyond360, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* obj = SceneObject::Create(c.name);
        obj->SetLocalEulerAngles({0, 0, c.from});
        Tweens::LocalRotate(obj, {0, 0, c.to}, 1, c.mode);
        Steps(5, 0.1f);
        float z = obj->LocalEulerAngles().z;
        // Compare as orientations: the short way may read its start as a whole turn off.
        float diff = std::fmod(z - c.halfway, 360.0f);
        if (diff > 180) diff -= 360;
        if (diff < -180) diff += 360;
        EXPECT_NEAR(diff, 0, 1e-3f) << "z=" << z;
        Steps(6, 0.1f);
        EXPECT_EQ(obj->LocalEulerAngles().z, c.to);  // both ways end on the asked angle
        EXPECT_EQ(obj->LocalEulerAngles().x, 0);
    }
    // The long way with a full relative turn really turns.
    auto* spinner = SceneObject::Create("spinner");
    Tweens::LocalRotate(spinner, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetRelative();
    Steps(5, 0.1f);
    EXPECT_NEAR(spinner->LocalEulerAngles().z, 180, 1e-3f);
}

TEST_F(TransformTweenTest, AFadeMovesTheGraphicsAlphaAndDiesWithIt) {
    auto* image = SceneObject::Create("image")->AddComponent<Image>();
    image->SetAlpha(1);
    Tween fade = Tweens::Fade(image, 0.2f, 0.4f);
    Steps(2, 0.1f);
    EXPECT_NEAR(image->Alpha(), 0.6f, 1e-5f);
    Steps(2, 0.1f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.2f);

    Tween gone = Tweens::Fade(image, 1, 1);
    image->Destroy();
    Steps(2, 0.1f);  // freed at the first frame's end; the fade died with it
    EXPECT_FALSE(gone.IsActive());
    EXPECT_FALSE(Tweens::Fade(nullptr, 1, 1).IsActive());
}

TEST(ShakeTween, StaysNearAndEndsExactlyAtTheStart) {
    const unsigned long long seed = TestSeed("shake");
    for (bool fadeOut : {true, false}) {
        Engine local{EngineOptions{.virtualClock = true, .seed = seed}};
        SCOPED_TRACE(fadeOut ? "fading" : "steady");
        auto* obj = SceneObject::Create("shaken");
        obj->SetLocalPosition({3, 4, 7});
        const float strength = 0.5f;
        Tween shake = Tweens::ShakePosition(obj, 1, strength, 10, 90, fadeOut);
        float farthest = 0, lateFarthest = 0;
        int moved = 0;
        for (int i = 0; i < 19; ++i) {
            local.Step(0.05f);
            Vec3 p = obj->LocalPosition();
            float off = (p - Vec3{3, 4, 7}).Length();
            farthest = std::max(farthest, off);
            if (i >= 16) lateFarthest = std::max(lateFarthest, off);
            moved += off > 1e-3f ? 1 : 0;
            EXPECT_EQ(p.z, 7) << "seed " << seed;
        }
        EXPECT_LE(farthest, strength + 1e-4f) << "seed " << seed;
        EXPECT_GT(moved, 10) << "seed " << seed;
        if (fadeOut) {
            EXPECT_LT(lateFarthest, strength * 0.35f) << "seed " << seed;
        }
        local.Step(0.1f);
        EXPECT_EQ(obj->LocalPosition(), (Vec3{3, 4, 7})) << "seed " << seed;
        EXPECT_FALSE(shake.IsActive());
    }
}

}  // namespace
