// The figures of one level for one player model, from its sample of plays:
// the chances of winning and of each number of stars, the median score and
// play time, the typical search. Stars are counted from the scores against
// the thresholds given (the level's own, or proposed ones), which is what the
// game itself would count: the thresholds take no part in the play.
#pragma once

#include <array>
#include <vector>

#include "game/balance/PlayResult.h"

namespace LevelSim {

struct LevelStats {
    int plays = 0;
    // Chance of exactly 0, 1, 2 and 3 stars, and of at least 1, 2 and 3.
    std::array<float, 4> exactly{};
    std::array<float, 4> atLeast{};
    float medianScore = 0;
    float medianTime = 0;
    // Mean seconds from the tiles' appearing to a real pair's second tap.
    float meanSearch = 0;
    float wrongsPerPlay = 0;
    float hintedShare = 0;  // of the real pairs, found after the wobble
    float boostersWonPerPlay = 0;
    float meanScore = 0;

    float Win() const { return atLeast[1]; }

    static LevelStats Of(const std::vector<PlayResult>& plays, const std::vector<int>& thresholds);
    // The score below which the share `q` of the plays stays (0 <= q <= 1).
    static float Quantile(const std::vector<PlayResult>& plays, float q);
};

}  // namespace LevelSim
