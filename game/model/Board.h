// The board of one level as rules alone: cells and slots, the tile values and
// their generation, the chances of special tiles and step bonuses, taps with
// the selection, matching, jokers and bombs, the refill after a success, and
// the tiles the hint points at. It knows nothing of tiles on the screen,
// sounds or time: the board component draws it and runs its sequences.
//
// Model. Cells with a field value > 0 hold a tile slot; slots are numbered
// column by column from the left, top row down. Every slot holds a value: a
// pattern of tileSize² characters "0" and "1", "joker", "bomb", or "" while
// free. After every fill exactly one pattern (`PairValue`) stands on two
// slots, every other pattern on one, and at most one special tile is on the
// board.
//
// The bag. New patterns take their ones count from a bag of counts (the
// level's `available`, or every count 1..tileSize²-1), drawn without putting
// back and filled again when empty; every removed ordinary tile puts its
// count back in front. A drawn count whose every pattern is already on the
// board goes back into the bag and another count of the bag that still has a
// free pattern is drawn (or, when the bag holds none, one of the level's
// counts): a level is refused only when all its counts together have fewer
// patterns than the board needs.
//
// Chance. One roll of 0..999 per fill falls into consecutive bands: joker,
// bomb, extra turns, extra seconds, then the boosters in the order the
// booster panel published them. A band that is not won grows by half
// (single precision, truncated) at most five times in a row, and falls back
// to the level's value when won. A won step bonus is paid at the next success.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/entity/Level.h"
#include "game/model/Chance.h"

namespace App::Model {

class Board {
  public:
    using Level = App::Entity::Level;

    static const std::string Joker;
    static const std::string Bomb;

    // How a removed tile scores: nothing, as a single tile, or as the pair.
    enum class ScoreType { Empty = 0, Simple = 1, Pair = 2 };

    // What a tap did.
    enum class TapKind {
        Ignored,   // not a slot that holds a tile
        Select,    // the tile is now selected
        Unselect,  // the selected tile was tapped again
        Fail,      // two tiles that do not match: the selection is cleared
        Pair,      // two matching tiles (or the joker with any): both go
        Bomb,      // a bomb: its 3 x 3 neighbourhood goes
    };
    struct TapResult {
        TapKind kind = TapKind::Ignored;
        // Pair: neither tile is the joker.
        bool isRealPair = false;
        // Fail: the tile selected before this tap.
        int other = -1;
    };

    explicit Board(Chance& chance) : _chance(&chance) {}

    // Throws LevelError "<field>: <limit>" when the board cannot play `level`.
    static void CheckLimits(const Level& level);
    // The distinct patterns of `ones` ones among `positions` characters.
    static long long Arrangements(int positions, int ones);
    static int OnesCount(const std::string& value);
    static bool IsOrdinary(const std::string& value) {
        return !value.empty() && value != Joker && value != Bomb;
    }

    // Every value as a small number, which the rules compare instead of the
    // text: a pattern is its ones as bits (position k as bit k, a tile has
    // at most 25 positions), its length above them and the `PatternFlag`;
    // the joker, the bomb and a free slot have codes of their own.
    // `Codes()` stands beside `Pieces()` slot for slot.
    using Code = std::uint32_t;
    static constexpr int MaxPositions = 25;
    static constexpr Code EmptyCode = 0;
    static constexpr Code JokerCode = 1;
    static constexpr Code BombCode = 2;
    static constexpr Code PatternFlag = 1u << 30;
    static Code CodeOf(const std::string& value);
    static std::string TextOf(Code code);
    static bool IsPattern(Code code) { return (code & PatternFlag) != 0; }
    static int OnesOf(Code code) {
        // The bit count by halves (std::popcount is a library call on a
        // processor target without the instruction).
        Code v = code & ((Code{1} << MaxPositions) - 1);
        v = v - ((v >> 1) & 0x55555555u);
        v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
        v = (v + (v >> 4)) & 0x0f0f0f0fu;
        return static_cast<int>((v * 0x01010101u) >> 24);
    }

    // Builds the empty board of `level` (after CheckLimits); the chances start at the level's.
    void SetLevel(const Level& level);
    // The board of a new play: as a new Board on `chance` after SetLevel(level),
    // keeping the room of its lists.
    void Restart(Chance& chance, const Level& level);
    // The booster keys that can be won as step bonuses.
    void SetBoosters(const std::vector<std::string>& boosterNames);
    // The first fill of every slot.
    void Fill();
    // The order in which the first tiles appear (a draw of its own, made right after the first fill).
    std::vector<int> ShowOrder();
    // The same draw for a board that shows no tiles (the order is not kept).
    void DrawShowOrder();

    // A tap on the tile of `slot`. A pair or a bomb frees the slots it takes
    // (`Hidden`, with `HiddenScore`); `Resolve` then refills them.
    TapResult Tap(int slot);
    // The success that follows a pair or a bomb: the step bonus won at an
    // earlier refill is taken (returned, "" when none), and nothing else.
    std::string TakeStepBonus();
    // The refill of a success: the freed slots get new values, then the
    // removed ordinary tiles put their ones counts back in the bag.
    void Refill();
    // Clears the selection.
    void Unselect() { _selected = -1; }

    // The slots the hint points at: the two of the pair.
    std::vector<int> HintSlots() const;
    // Seconds before the hint starts after a tap, or -1 for no hint.
    float HintWait(bool helpActive) const;

    // The one roll of a fill with a given roll of 0..999.
    void GenerateBonusWithRoll(int roll);

    const Level& GetLevel() const { return _level; }
    // The values as text, written out from the codes when asked for.
    const std::vector<std::string>& Pieces() const;
    const std::string& PairValue() const;
    const std::vector<Code>& Codes() const { return _codes; }
    Code PairCode() const { return _pairCode; }
    const std::vector<int>& Available() const { return _available; }
    const std::vector<int>& Hidden() const { return _hide; }
    const std::vector<ScoreType>& HiddenScore() const { return _hideScore; }
    // Cell of each slot: column, row.
    struct Cell {
        int column, row;
    };
    const std::vector<Cell>& Cells() const { return _cells; }
    // Slot of each cell [column][row], -1 where no tile is.
    const std::vector<std::vector<int>>& Numbers() const { return _numbers; }
    // The level's field as [column][row].
    const std::vector<std::vector<int>>& Field() const { return _field; }
    const std::string& TileBonus() const { return _tileBonus; }
    const std::string& StepBonus() const { return _stepBonus; }
    const std::vector<std::string>& AvailableBoosters() const { return _boosters; }
    int Selected() const { return _selected; }
    bool DropPair() const { return _dropPair; }
    int Count() const { return _count; }
    // Current chance (thousandths) and growth counter of a band: "joker",
    // "bomb", "turn", "time", "freeze", "help" or "x2"; -1 for another key.
    int ChanceOf(const std::string& key) const;
    int ChanceStep(const std::string& key) const;

  private:
    void InsertChips();
    // A new pattern no slot holds.
    Code GenerateValue();
    int DrawCount(int positions);
    bool HasFreePattern(int positions, int ones) const;
    void InsertValue(Code code);
    Code TileBonusCode() const;
    void GenerateBonus();
    void ClearBoosterChance();
    void Pair(int number1, int number2);
    void BombAt(int numberTile);

    // Restart sets every member below as a new board has it: a member added
    // here is set there too.
    Chance* _chance;
    Level _level;
    std::vector<Code> _codes;
    Code _pairCode = EmptyCode;
    // The text of the values, written when the codes have changed since.
    mutable std::vector<std::string> _pieces;
    mutable std::string _pair;
    mutable bool _piecesDirty = true;
    int _selected = -1;
    int _count = 0;
    std::vector<int> _hide;
    std::vector<ScoreType> _hideScore;
    std::vector<Code> _removed;
    std::vector<std::vector<int>> _field;
    std::vector<std::vector<int>> _numbers;
    std::vector<Cell> _cells;
    bool _dropPair = false;
    std::vector<std::string> _boosters;
    std::vector<int> _number;
    std::vector<int> _available;
    std::string _tileBonus;
    std::string _stepBonus;
    int _chanceJoker = 0, _chanceBomb = 0, _chanceTurn = 0, _chanceTime = 0;
    int _chanceFreeze = 0, _chanceHelp = 0, _chanceX2 = 0;
    int _jokerStep = 0, _bombStep = 0, _turnStep = 0, _timeStep = 0;
    int _freezeStep = 0, _helpStep = 0, _x2Step = 0;
    // Room for the patterns HasFreePattern looks at, kept between calls.
    mutable std::vector<std::uint32_t> _takenScratch;
    std::vector<std::size_t> _orderScratch;
};

}  // namespace App::Model
