// The multiplier's fall below the hold mark and its increments.
#include "game/model/Multiplier.h"

#include <algorithm>

namespace App::Model {

float Multiplier::HoldShare(float holdTime, float downTime) {
    // A level with neither hold nor down time would divide 0 by 0: its bar
    // counts as all hold.
    const float total = holdTime + downTime;
    return total > 0 ? holdTime / total : 1.0f;
}

float Multiplier::HoldMark(float maximum, float maskFill) {
    return maximum * (1 - maskFill);
}

float Multiplier::ValueAt(float position, float holdMark, float startValue) {
    float v;
    if (position >= holdMark)
        v = startValue;
    else
        v = (startValue - 1) * (position / holdMark) + 1;
    return std::max(v, 1.0f);
}

float Multiplier::Increment(float position, float holdMark) {
    if (position <= 0) return 0.0f;
    return position >= holdMark ? 1.0f : 0.5f;
}

}  // namespace App::Model
