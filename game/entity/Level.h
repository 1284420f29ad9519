// One level of the game as read from a level file: the board's shape and tile
// size, the first pair, the ones counts of the patterns, the chances of the
// special tiles and step bonuses, the scoring, the three star thresholds, the
// limit (turns or seconds), the bonus multiplier and the allowed boosters.
//
// Every public field is the JSON key of the level file, and a freshly made
// record holds the value that a key missing from the file leaves. The record is
// only read: the player's results for a level live in `UserLevel`, linked to
// this record by `key`. `LevelCheck` (LevelCheck.h) tells whether a record
// keeps the limits the board relies on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace App::Entity {

class Level {
  public:
    // The level's limit.
    enum Types : int { Turn = 0, Time = 1 };
    // Bit flags of the boosters a level allows.
    enum Boosters : int { Help = 1, Freeze = 2, X2 = 4 };

    std::string key;
    int columns = 2;
    int rows = 2;
    std::vector<int> field = std::vector<int>(4, 0);
    std::vector<int> pair;
    Types type = Turn;
    int time = 0;
    int turn = 0;
    std::vector<int> stars = std::vector<int>(3, 0);
    int maxScore = 0;
    int tileSize = 3;
    int pairScore = 30;
    int tileScore = 10;
    std::vector<int> available;
    float hintTime = 0;
    float delayTime = 0;
    bool hasBonus = false;
    float bonusStartValue = 0;
    float bonusHoldTime = 0;
    float bonusDownTime = 0;
    int booster = 0;
    int chanceJoker = 0;
    int chanceBomb = 0;
    int chanceTime = 0;
    int chanceTurn = 0;
    int chanceFreeze = 0;
    int chanceHelp = 0;
    int chanceX2 = 0;

    // `key` as a decimal integer. Throws std::invalid_argument naming the key
    // when it is not one (an empty key, letters, trailing text, overflow).
    int Id() const;
    // How many of Help, Freeze and X2 are set in `booster`; other bits do not count.
    int CountBoosters() const;
    // True when every bit of `boosterType` is set in `booster` (so 0 is always allowed).
    bool HasBooster(int boosterType) const;
    // The number of thresholds in `stars` that `score` reaches; every entry is tested.
    int GetStar(int score) const;
    // The threshold being worked towards: stars[min(GetStar(score), 2)]. A
    // record with fewer than three thresholds (refused by the content check)
    // answers its last one, or 0 with none, instead of reading past the end.
    int GetGoal(int score) const;

    // Reads a level file: a missing key keeps the default above, an unknown
    // key is ignored. Throws engine::JsonError naming the field for text that
    // is not JSON, a value of the wrong kind (`type` too is read as a checked
    // integer) or a key given twice. The limits of the content are not
    // checked here (LevelCheck does).
    static Level FromJson(std::string_view text);
    // The record as compact JSON, fields in declaration order.
    std::string ToJson() const;
};

}  // namespace App::Entity
