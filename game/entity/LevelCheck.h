// The limits a level must keep for the board and the level screen to work,
// checked on the shipped level files (by the content tests) and on a level
// handed in from outside ("test_level"), which is not trusted.
//
// The limits: a decimal key; a board of 1 to 12 columns and rows whose `field`
// has columns x rows values and at least two tiles; a first pair of two
// distinct tile numbers from 1 to the number of tiles, or none; the type Turn
// with turns or Time with seconds, within an hour or a thousand turns; exactly
// three star thresholds, not negative and rising; a score bar top of 0 or at
// least the third threshold; a tile size of 3, 4 or 5; scores not negative;
// ones counts from 1 to tileSize^2 - 1 that each leave at least as many
// distinct patterns as the board may show at once (every tile but the two of
// the pair may carry a different pattern of the same count, so a count d of a
// tile of n positions needs C(n, d) >= tiles - 1); times and the multiplier
// finite and within sensible bounds (lengths of time not negative), with some hold or drain
// time when the level has the multiplier; booster flags within Help, Freeze
// and X2; chances from 0 to 1000 thousandths.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/entity/Level.h"

namespace App::Entity {

// A level that cannot be played: says which level (key or file), which field
// and which limit.
class LevelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LevelCheck {
  public:
    static constexpr int MaxSide = 12;
    static constexpr int MaxTurns = 1000;
    static constexpr int MaxSeconds = 3600;
    static constexpr float MaxDelay = 1.0f;   // seconds between tiles appearing
    static constexpr float MaxWait = 600.0f;  // hint, hold and drain seconds
    static constexpr float MaxMultiplier = 100.0f;
    static constexpr int MaxChance = 1000;

    // Every limit the level breaks, one message per problem, each starting
    // with the field ("stars: ..."); empty for a sound level.
    static std::vector<std::string> Problems(const Level& level);
    // Throws LevelError "<source>: <problem>; <problem>..." (every one) when
    // the level breaks a limit.
    static void Check(const Level& level, std::string_view source);
    // Reads and checks an untrusted level text. Text that is not JSON, a value
    // of the wrong kind and a broken limit all become a LevelError naming
    // `source` and the field.
    static Level Parse(std::string_view text, std::string_view source);

    // The ones counts the board may draw: the level's `available`, or every
    // count from 1 to tileSize^2 - 1 when it is empty.
    static std::vector<int> OnesCounts(const Level& level);
    // The number of cells holding a tile (field value > 0).
    static int TileCount(const Level& level);
    // Distinct patterns with `ones` ones on a tile of `positions` positions.
    static double Patterns(int positions, int ones);
};

}  // namespace App::Entity
