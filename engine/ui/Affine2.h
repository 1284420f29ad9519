// A 2D affine map (rotation, scale, translation) used by the canvas to take a
// user-interface element's own rectangle to canvas units and back.
//
//   x' = a x + c y + tx
//   y' = b x + d y + ty
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 RotateDegrees(float deg) {
        if (deg == 0) return {1, 0, 0, 1, 0, 0};  // most elements: no sine and cosine to take
        float r = deg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // this ∘ o: applies o first.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float Determinant() const { return a * d - b * c; }
    bool Invertible() const { return std::fabs(Determinant()) > 1e-12f; }
    // The inverse; a collapsed map (a zero scale) has none and yields the identity.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) <= 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool HasRotation() const { return std::fabs(b) > 1e-6f || std::fabs(c) > 1e-6f; }
    // Rotation in degrees, counter-clockwise, with y up.
    float AngleDegrees() const { return std::atan2(b, a) / kDeg2Rad; }
    Vec2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace engine
