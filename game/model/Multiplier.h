// The score multiplier of a level with bonus, as rules alone. A bar runs from
// its maximum (full) to 0 (empty): it jumps to full at each found pair and
// drains evenly over the level's hold time plus its down time. At or above
// the hold mark the multiplier holds the value it had when the bar was
// filled; below the mark it falls in proportion to the bar, reaching 1 when
// the bar is empty. A pair found while the bar is full (at or above the
// mark) adds 1, one found while it drains below the mark adds 0.5, one found
// on an empty bar adds nothing; a wrong pick sets the multiplier back to 1.
// A multiplier that starts at 0 or less is off: every pair scores with 1.
#pragma once

namespace App::Model {

class Multiplier {
  public:
    // The hold mark as a bar position: `maximum` × (1 − the hold zone's share
    // `maskFill`, 0..1).
    static float HoldMark(float maximum, float maskFill);
    // The hold zone's share of the bar: hold / (hold + down), all hold when both are 0.
    static float HoldShare(float holdTime, float downTime);
    // The multiplier at bar position `position`.
    static float ValueAt(float position, float holdMark, float startValue);
    // What a found pair adds at bar position `position`.
    static float Increment(float position, float holdMark);
};

}  // namespace App::Model
