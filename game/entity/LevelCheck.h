// The limits a level must keep, in two sets of rules.
//
// `Rules::Play` is what the game accepts from a level handed in from outside
// ("test_level", --level) and checks again before any level is played: it
// refuses only what would crash, hang, overflow, never end or lose data, and
// plays the rest as the level format defines it. The limits: a decimal key
// (the next level and the titles read it as a number); a board of 1 to 12
// columns and rows whose `field` has columns x rows values and at least two
// tiles; a first pair of two distinct tile numbers from 1 to the number of
// tiles, or none; the type Turn or Time; 0 to a thousand turns and 0 to an
// hour of seconds; exactly three star thresholds; a tile size of 3, 4 or 5;
// pair and tile scores from 0 to `MaxPoints`, so that a pair with the largest
// multiplier and the double score still fits a score; ones counts from 1 to
// tileSize^2 - 1 that together leave as many distinct patterns as a full
// board shows (a count whose every pattern is on the board gives way to
// another, so the counts d of a tile of n positions need the sum of C(n, d)
// >= tiles - 1); times and the multiplier finite and within
// `MaxWait` and `MaxMultiplier` (lengths of time not negative); chances from
// 0 to 1000 thousandths.
//
// `Rules::Content` adds what the shipped levels keep besides, checked by the
// content tests: a turn level has turns and a time level seconds; thresholds
// not negative and rising; a score bar top of 0 or at least the third
// threshold; tiles appearing at most `MaxDelay` apart; some hold or drain
// time when the level has the multiplier; booster flags within Help, Freeze
// and X2. The game plays a level that breaks only these as defined: each
// threshold reached adds a star, a mark past the bar's top lies past its end,
// a level without turns or seconds is over as soon as play starts.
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
    enum class Rules { Play, Content };

    static constexpr int MaxSide = 12;
    static constexpr int MaxTurns = 1000;
    static constexpr int MaxSeconds = 3600;
    static constexpr int MaxPoints = 1000000;  // pairScore and tileScore
    static constexpr float MaxDelay = 1.0f;    // seconds between tiles appearing, in content
    static constexpr float MaxWait = 600.0f;   // hint, hold, drain and (in play) delay seconds
    static constexpr float MaxMultiplier = 100.0f;
    static constexpr int MaxChance = 1000;

    // Every limit the level breaks, one message per problem, each starting
    // with the field ("stars: ..."); empty for a sound level. Text of the
    // level in a message (its key) is shown printable (TextFilter).
    static std::vector<std::string> Problems(const Level& level, Rules rules = Rules::Content);
    // Throws LevelError "<source>: <problem>; <problem>..." (every one) when
    // the level breaks a limit.
    static void Check(const Level& level, std::string_view source, Rules rules = Rules::Content);
    // Reads and checks an untrusted level text. Text that is not JSON, a value
    // of the wrong kind, a key given twice and a broken limit all become a
    // LevelError naming `source` and the field.
    static Level Parse(std::string_view text, std::string_view source, Rules rules = Rules::Content);

    // The ones counts the board may draw: the level's `available`, or every
    // count from 1 to tileSize^2 - 1 when it is empty.
    static std::vector<int> OnesCounts(const Level& level);
    // The number of cells holding a tile (field value > 0).
    static int TileCount(const Level& level);
    // Distinct patterns with `ones` ones on a tile of `positions` positions.
    static double Patterns(int positions, int ones);
};

}  // namespace App::Entity
