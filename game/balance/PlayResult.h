// What one simulated play of a level came to: the result the game manager
// reached, how the play went, and the values the achievements measure (taken
// from the same events the achievement tracker listens to).
#pragma once

#include <string>

namespace LevelSim {

struct PlayResult {
    int score = 0;
    int stars = 0;
    // Game seconds from the start of play to its end.
    float playTime = 0;
    // Successes by kind, wrong picks, finds that followed a hint wobble.
    int pairs = 0;
    int jokers = 0;
    int bombs = 0;
    int wrongs = 0;
    int hinted = 0;
    // Sum of the search times of the pairs found (seconds), for the mean.
    float searchTime = 0;
    // Step bonuses paid out, and boosters spent.
    int extraTurns = 0;
    int extraSeconds = 0;
    int boostersWon = 0;
    int boostersUsed = 0;
    // Achievement measures: the shortest search that ended in a real pair
    // (seconds; a large number when none did), real pairs on a time level,
    // the most points of one tile, the longest run of multiplier rises, the
    // longest run of real pairs without a wrong pick.
    float minSearch = 1e9f;
    int timePairs = 0;
    int maxTileScore = 0;
    int maxBonusRun = 0;
    int maxPairRun = 0;

    // One line of numbers, and back (the simulator's workers report so).
    std::string ToLine() const;
    static PlayResult FromLine(const std::string& line);
};

}  // namespace LevelSim
