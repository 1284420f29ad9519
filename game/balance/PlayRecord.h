// The record of one level as a person played it: how long each pair took to
// find and which wrong picks came before it, with what the player model's
// find-time law needs to know of the board at that moment, and how the level
// ended. The game writes one such record per level played as one line of
// JSON (App::Services::PlayRecorder); the difficulty simulator reads them to
// check its player models against real play (`./dev levels --fit`).
//
//   {"version":1,"level":"12","type":"turn","tileSize":4,"tiles":20,
//    "hintTime":6,"end":"win","score":1840,"stars":2,"seconds":71.4,
//    "boosters":["help"],
//    "finds":[{"kind":"pair","find":3.82,"first":3.5,"hint":-1,"pair":7,
//              "board":"7a75c39...","pairTiles":[2,11],"fresh":[2,5],
//              "wrong":[{"first":1.2,"second":1.6}]}, ...]}
//
// Times are seconds of the game clock, so a pause, a pop-up or a tutorial
// counts for nothing. A find starts when the board has shown its tiles (the
// first fill, or the refill after a success) and holds the picks until the
// next success: the wrong ones, then the one that took the pair (its `first`
// and its second tap, `find`). `hint` is when the hint wobble began, if it
// began before that first tap (-1 when it did not). `board` gives the ones
// count of every ordinary tile on the board in the order of its slots, one
// base-36 digit a tile, `pair` the ones count of the pair and `pairTiles`
// where its two tiles stand in `board`; `fresh` lists the tiles of `board`
// that the refill after the last success put there (none at the first
// fill): the rules put a tile of the new pair among them. A
// find that ended with a joker or a bomb (`kind` "joker", "bomb") is kept
// for completeness; the find-time law is about pairs.
//
// `end` is "win" (one star or more), "lose", or "left" (the level was left
// before its end: its finds are as good as any).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LevelSim {

struct PlayPick {
    float first = -1;
    float second = -1;
};

struct PlayFind {
    std::string kind;
    float find = -1;
    float first = -1;
    float hint = -1;
    int pair = -1;
    std::string board;
    std::vector<int> pairTiles;
    std::vector<int> fresh;
    std::vector<PlayPick> wrong;

    // The ones counts of `board`, tile by tile.
    std::vector<int> BoardOnes() const;
};

struct PlayRecord {
    static constexpr int kVersion = 1;

    int version = 0;
    std::string level;
    std::string type;
    int tileSize = 0;
    int tiles = 0;
    float hintTime = 0;
    std::string end;
    int score = 0;
    int stars = 0;
    float seconds = 0;
    std::vector<std::string> boosters;
    std::vector<PlayFind> finds;

    // One line of JSON, without the line break.
    std::string ToLine() const;
    // Reads and checks one line. Throws std::invalid_argument naming the
    // field and what is wrong with it ("finds[3].pair: 12 is not a ones
    // count of a 3 x 3 tile").
    static PlayRecord FromLine(std::string_view line);
    // The base-36 digit of a ones count, and back (-1 for any other character).
    static char Digit(int ones);
    static int OnesOfDigit(char digit);
};

}  // namespace LevelSim
