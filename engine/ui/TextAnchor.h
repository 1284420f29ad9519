// Where content sits inside a rectangle: text in its box, children in a
// layout group.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fractions across and down: x 0 left .. 1 right, y 0 top .. 1 bottom.
constexpr Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    int column = i % 3, row = i / 3;  // the anchors run row by row, three to a row
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

}  // namespace engine
