// The board's rules: limits, fill and refill, the bag and the chances, taps,
// pairs, jokers and bombs.
#include "game/model/Board.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "game/entity/LevelCheck.h"

namespace App::Model {

using App::Entity::LevelError;

const std::string Board::Joker = "joker";
const std::string Board::Bomb = "bomb";

namespace {

// A count put back in front of the bag.
void PushFront(std::vector<int>& list, int value) {
    list.insert(list.begin(), value);
}

// The first element equal to `value` taken out.
void RemoveFirst(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

std::string CountList(const std::vector<int>& counts) {
    std::string out;
    for (int d : counts) out += (out.empty() ? "" : ", ") + std::to_string(d);
    return out;
}

}  // namespace

namespace {

constexpr long long Binomial(int positions, int ones) {
    long long result = 1;
    for (int i = 1; i <= ones; ++i) result = result * (positions - ones + i) / i;
    return result;
}

// The counts of every tile size, worked out once: the bag asks for them at
// every draw.
struct ArrangementTable {
    static constexpr int Size = Board::MaxPositions + 1;
    long long counts[Size][Size] = {};
    constexpr ArrangementTable() {
        for (int n = 0; n < Size; ++n)
            for (int k = 0; k <= n; ++k) counts[n][k] = Binomial(n, k);
    }
};

constexpr ArrangementTable kArrangements;

}  // namespace

long long Board::Arrangements(int positions, int ones) {
    if (ones < 0 || ones > positions) return 0;
    if (positions <= MaxPositions) return kArrangements.counts[positions][ones];
    long long result = 1;
    for (int i = 1; i <= ones; ++i) result = result * (positions - ones + i) / i;
    return result;
}

int Board::OnesCount(const std::string& value) {
    return static_cast<int>(std::count(value.begin(), value.end(), '1'));
}

Board::Code Board::CodeOf(const std::string& value) {
    if (value.empty()) return EmptyCode;
    if (value == Joker) return JokerCode;
    if (value == Bomb) return BombCode;
    if (value.size() > MaxPositions)
        throw std::invalid_argument("board: a pattern has more than 25 positions");
    Code code = PatternFlag | static_cast<Code>(value.size()) << MaxPositions;
    for (size_t k = 0; k < value.size(); ++k)
        if (value[k] == '1') code |= Code{1} << k;
    return code;
}

std::string Board::TextOf(Code code) {
    if (code == EmptyCode) return {};
    if (code == JokerCode) return Joker;
    if (code == BombCode) return Bomb;
    std::string text(static_cast<size_t>((code >> MaxPositions) & 31), '0');
    for (size_t k = 0; k < text.size(); ++k)
        if ((code >> k) & 1) text[k] = '1';
    return text;
}

const std::vector<std::string>& Board::Pieces() const {
    if (_piecesDirty) {
        _pieces.resize(_codes.size());
        for (size_t i = 0; i < _codes.size(); ++i) _pieces[i] = TextOf(_codes[i]);
        _pair = TextOf(_pairCode);
        _piecesDirty = false;
    }
    return _pieces;
}

const std::string& Board::PairValue() const {
    Pieces();
    return _pair;
}

Board::Code Board::TileBonusCode() const {
    return _tileBonus.empty() ? EmptyCode : _tileBonus == Joker ? JokerCode : BombCode;
}

// ---- limits ----

void Board::CheckLimits(const Level& level) {
    auto fail = [](const std::string& message) { throw LevelError(message); };
    const int maxSide = App::Entity::LevelCheck::MaxSide;
    if (level.columns < 0 || level.columns > maxSide)
        fail("columns: must lie between 0 and " + std::to_string(maxSide) + ", is " +
             std::to_string(level.columns));
    if (level.rows < 0 || level.rows > maxSide)
        fail("rows: must lie between 0 and " + std::to_string(maxSide) + ", is " +
             std::to_string(level.rows));
    const size_t cells = static_cast<size_t>(level.columns) * static_cast<size_t>(level.rows);
    if (level.field.size() != cells)
        fail("field: must hold columns x rows = " + std::to_string(cells) + " values, holds " +
             std::to_string(level.field.size()));
    if (level.tileSize < 3 || level.tileSize > 5)
        fail("tileSize: must be 3, 4 or 5, is " + std::to_string(level.tileSize));

    int tiles = 0;
    for (int v : level.field) tiles += v > 0 ? 1 : 0;

    if (!level.pair.empty()) {
        if (level.pair.size() != 2)
            fail("pair: must hold no entry or two tile numbers, holds " + std::to_string(level.pair.size()));
        for (int p : level.pair)
            if (p < 1 || p > tiles)
                fail("pair: tile number " + std::to_string(p) + " is not between 1 and the " +
                     std::to_string(tiles) + " tiles of the board");
        if (level.pair[0] == level.pair[1])
            fail("pair: must name two distinct tiles, names " + std::to_string(level.pair[0]) + " twice");
    }

    // A full board holds the pair and a distinct pattern on every other
    // tile. When a count drawn from the bag has no free pattern left, another
    // count is drawn, so the board plays as long as its counts together give
    // a pattern for every tile but the pair's second.
    const int positions = level.tileSize * level.tileSize;
    const bool defaultBag = level.available.empty();
    // The message's name of the field, written only for a message.
    auto field = [&] {
        return defaultBag ? "available (empty, so every count 1.." + std::to_string(positions - 1) + ")"
                          : std::string("available");
    };
    // The distinct counts as bits (a count lies between 0 and 25 once checked).
    std::uint64_t distinct = 0;
    if (defaultBag) {
        for (int d = 1; d < positions; ++d) distinct |= std::uint64_t{1} << d;
    } else {
        for (int d : level.available) {
            if (d < 0 || d > positions)
                fail(field() + ": ones count " + std::to_string(d) + " must lie between 0 and " +
                     std::to_string(positions));
            distinct |= std::uint64_t{1} << d;
        }
    }
    long long patterns = 0;
    for (int d = 0; d <= positions; ++d)
        if ((distinct >> d) & 1) patterns += Arrangements(positions, d);
    const long long needed = std::max(tiles - 1, 1);
    if (patterns < needed) {
        std::vector<int> listed;
        for (int d = 0; d <= positions; ++d)
            if ((distinct >> d) & 1) listed.push_back(d);
        fail(field() + ": the ones counts " + CountList(listed) + " give only " + std::to_string(patterns) +
             " patterns on a tile of size " + std::to_string(level.tileSize) + ", the board's " +
             std::to_string(tiles) + " tiles need " + std::to_string(needed));
    }
}

// ---- the level ----

void Board::SetLevel(const Level& level) {
    CheckLimits(level);
    _level = level;
    _chanceJoker = _level.chanceJoker;
    _chanceBomb = _level.chanceBomb;
    _chanceTurn = _level.chanceTurn;
    _chanceTime = _level.chanceTime;
    ClearBoosterChance();

    // The values on the board, the bag and a won bonus stay: the level is
    // set again on a board in play when the screen is built anew.
    _count = 0;
    _cells.clear();
    _field.assign(static_cast<size_t>(_level.columns), std::vector<int>(static_cast<size_t>(_level.rows), 0));
    _numbers = _field;
    for (int c = 0; c < _level.columns; ++c) {
        for (int r = 0; r < _level.rows; ++r) {
            const int v = _level.field[static_cast<size_t>(r * _level.columns + c)];
            _field[static_cast<size_t>(c)][static_cast<size_t>(r)] = v;
            if (v > 0) {
                _numbers[static_cast<size_t>(c)][static_cast<size_t>(r)] = _count;
                _cells.push_back({c, r});
                ++_count;
            } else {
                _numbers[static_cast<size_t>(c)][static_cast<size_t>(r)] = -1;
            }
        }
    }
}

void Board::Restart(Chance& chance, const Level& level) {
    _chance = &chance;
    _codes.clear();
    _pairCode = EmptyCode;
    _pieces.clear();
    _pair.clear();
    _piecesDirty = true;
    _selected = -1;
    _hide.clear();
    _hideScore.clear();
    _removed.clear();
    _dropPair = false;
    _boosters.clear();
    _number.clear();
    _available.clear();
    _tileBonus.clear();
    _stepBonus.clear();
    _jokerStep = _bombStep = _turnStep = _timeStep = 0;
    // The chances, the booster bands and their steps, the cells and the count.
    SetLevel(level);
}

void Board::SetBoosters(const std::vector<std::string>& boosterNames) {
    _boosters = boosterNames;
}

void Board::ClearBoosterChance() {
    _chanceFreeze = _level.chanceFreeze;
    _chanceHelp = _level.chanceHelp;
    _chanceX2 = _level.chanceX2;
    _freezeStep = 0;
    _helpStep = 0;
    _x2Step = 0;
}

// ---- fill ----

void Board::Fill() {
    _piecesDirty = true;
    _codes.assign(static_cast<size_t>(_count), EmptyCode);
    _number.clear();
    for (int i = 0; i < _count; ++i) _number.push_back(i);
    InsertChips();
}

void Board::DrawShowOrder() {
    _chance->OrderInto(static_cast<size_t>(_count), _orderScratch);
}

std::vector<int> Board::ShowOrder() {
    const auto order = _chance->Order(static_cast<size_t>(_count));
    return {order.begin(), order.end()};
}

void Board::InsertChips() {
    _piecesDirty = true;
    if (_pairCode == EmptyCode) {
        _pairCode = GenerateValue();
        for (size_t i = 0; i < 2; ++i) {
            if (!_level.pair.empty()) {
                const int slot = _level.pair[i] - 1;
                std::erase(_number, slot);
                _codes[static_cast<size_t>(slot)] = _pairCode;
            } else {
                InsertValue(_pairCode);
            }
        }
    } else {
        // Whether the pair is gone (at most one of its tiles left), and the
        // slots of the values on the board but the bonus tile and the old
        // pair, in slot order (the draw picks by place in this list), both
        // counted in one look; the draw's place is then found by a second.
        const Code bonus = TileBonusCode();
        const Code old = _pairCode;
        const Code* codes = _codes.data();
        const size_t slots = _codes.size();
        auto counts = [bonus, old](Code code) { return code != EmptyCode && code != bonus && code != old; };
        size_t values = 0, pairTiles = 0;
        for (size_t i = 0; i < slots; ++i) {
            values += counts(codes[i]) ? 1 : 0;
            pairTiles += codes[i] == old ? 1 : 0;
        }
        if (pairTiles > 1) {
            // The pair still stands: nothing new is paired.
        } else if (values > 0) {
            // The new pair is a tile already on the board plus one new copy.
            size_t place = _chance->Index(values);
            size_t chosen = 0;
            for (;; ++chosen)
                if (counts(codes[chosen]) && place-- == 0) break;
            _pairCode = _codes[chosen];
            InsertValue(_pairCode);
        } else {
            _pairCode = GenerateValue();
            InsertValue(_pairCode);
            InsertValue(_pairCode);
        }
    }

    if (!_tileBonus.empty() && std::find(_codes.begin(), _codes.end(), TileBonusCode()) == _codes.end())
        _tileBonus.clear();

    if (_tileBonus.empty() && _stepBonus.empty()) {
        GenerateBonus();
        if (!_tileBonus.empty()) InsertValue(TileBonusCode());
    }

    const size_t n = _number.size();
    for (size_t i = 0; i < n; ++i) InsertValue(GenerateValue());
}

void Board::InsertValue(Code code) {
    if (_number.empty()) return;
    // The free slots are distinct: the one drawn goes by its place.
    const auto place = _number.begin() + static_cast<std::ptrdiff_t>(_chance->Index(_number.size()));
    _codes[static_cast<size_t>(*place)] = code;
    _number.erase(place);
}

bool Board::HasFreePattern(int positions, int ones) const {
    const long long arrangements = Arrangements(positions, ones);
    // Fewer slots than patterns: one is free whatever the board holds.
    if (static_cast<long long>(_codes.size()) < arrangements) return true;
    // The distinct patterns of this count on the board, each as the bits of
    // its holes (a tile has at most 25 positions).
    std::vector<std::uint32_t>& taken = _takenScratch;
    taken.clear();
    for (const Code code : _codes) {
        if (IsPattern(code) && OnesOf(code) == ones &&
            static_cast<int>((code >> MaxPositions) & 31) == positions)
            taken.push_back(code);
    }
    // Fewer tiles of this count than patterns: one is free for certain.
    if (static_cast<long long>(taken.size()) < arrangements) return true;
    std::sort(taken.begin(), taken.end());
    const auto distinct = std::unique(taken.begin(), taken.end()) - taken.begin();
    return static_cast<long long>(distinct) < arrangements;
}

int Board::DrawCount(int positions) {
    if (_available.empty()) {
        if (_level.available.empty()) {
            for (int d = 1; d < positions; ++d) _available.push_back(d);
        } else {
            _available = _level.available;
        }
    }
    const int d = _available[_chance->Index(_available.size())];
    RemoveFirst(_available, d);
    if (HasFreePattern(positions, d)) return d;

    // Every pattern of this count is on the board: the count stays in the
    // bag, and another one that still has a free pattern is drawn, from the
    // bag when it holds one, else from the level's counts.
    std::vector<int> candidates;
    for (int c : _available)
        if (c != d && HasFreePattern(positions, c)) candidates.push_back(c);
    const bool fromBag = !candidates.empty();
    if (!fromBag) {
        std::vector<int> counts = _level.available;
        if (counts.empty())
            for (int c = 1; c < positions; ++c) counts.push_back(c);
        for (int c : counts)
            if (HasFreePattern(positions, c)) candidates.push_back(c);
    }
    // The level check makes sure the counts together leave a pattern free.
    if (candidates.empty())
        throw std::logic_error("board: no ones count of the level has a free pattern left");
    PushFront(_available, d);
    const int other = candidates[_chance->Index(candidates.size())];
    if (fromBag) RemoveFirst(_available, other);
    return other;
}

Board::Code Board::GenerateValue() {
    const int n = _level.tileSize * _level.tileSize;
    const int d = DrawCount(n);
    // The pattern is an order of n - d zeros followed by d ones.
    const size_t zeros = static_cast<size_t>(n - d);
    Code code = EmptyCode;
    do {
        _chance->OrderInto(static_cast<size_t>(n), _orderScratch);
        code = PatternFlag | static_cast<Code>(n) << MaxPositions;
        // Without a branch: which places get the ones is a coin toss each.
        for (size_t k = 0; k < _orderScratch.size(); ++k)
            code |= static_cast<Code>(_orderScratch[k] >= zeros) << k;
    } while (std::find(_codes.begin(), _codes.end(), code) != _codes.end());
    return code;
}

// ---- chances ----

void Board::GenerateBonus() {
    GenerateBonusWithRoll(_chance->Roll(0, 1000));
}

void Board::GenerateBonusWithRoll(int roll) {
    // The bands add the chances as they stood when the roll was made, even
    // after a win has reset one of them.
    const int joker = _chanceJoker, bomb = _chanceBomb, turn = _chanceTurn, time = _chanceTime;
    const int freeze = _chanceFreeze, help = _chanceHelp, x2 = _chanceX2;
    int s = 0;

    s += joker;
    if (roll < s) {
        _chanceJoker = _level.chanceJoker;
        _jokerStep = 0;
        _tileBonus = Joker;
    }
    s += bomb;
    if (roll < s && _tileBonus.empty()) {
        _chanceBomb = _level.chanceBomb;
        _bombStep = 0;
        _tileBonus = Bomb;
    }
    if (_level.turn > 0) {
        s += turn;
        if (roll < s && _tileBonus.empty()) {
            _chanceTurn = _level.chanceTurn;
            _turnStep = 0;
            _stepBonus = "turn";
        }
    }
    if (_level.time > 0) {
        s += time;
        if (roll < s && _tileBonus.empty() && _stepBonus.empty()) {
            _chanceTime = _level.chanceTime;
            _timeStep = 0;
            _stepBonus = "time";
        }
    }
    for (const auto& key : _boosters) {
        int chance;
        if (key == "freeze")
            chance = freeze;
        else if (key == "help")
            chance = help;
        else if (key == "x2")
            chance = x2;
        else
            continue;
        s += chance;
        if (roll < s && _tileBonus.empty() && _stepBonus.empty()) {
            ClearBoosterChance();
            _stepBonus = key;
        }
    }

    if (!_tileBonus.empty() || !_stepBonus.empty()) return;
    struct Band {
        int* chance;
        int* step;
    };
    const Band bands[] = {{&_chanceJoker, &_jokerStep},   {&_chanceBomb, &_bombStep},
                          {&_chanceTurn, &_turnStep},     {&_chanceTime, &_timeStep},
                          {&_chanceFreeze, &_freezeStep}, {&_chanceHelp, &_helpStep},
                          {&_chanceX2, &_x2Step}};
    for (const Band& band : bands) {
        if (*band.step > 4) continue;
        // Single precision on purpose: 10 grows 15, 22, 33, 49, 73.
        *band.chance = static_cast<int>(static_cast<float>(*band.chance) * 1.5f);
        ++*band.step;
    }
}

int Board::ChanceOf(const std::string& key) const {
    static const char* keys[] = {"joker", "bomb", "turn", "time", "freeze", "help", "x2"};
    const int values[] = {_chanceJoker,  _chanceBomb, _chanceTurn, _chanceTime,
                          _chanceFreeze, _chanceHelp, _chanceX2};
    for (int i = 0; i < 7; ++i)
        if (key == keys[i]) return values[i];
    return -1;
}

int Board::ChanceStep(const std::string& key) const {
    static const char* keys[] = {"joker", "bomb", "turn", "time", "freeze", "help", "x2"};
    const int values[] = {_jokerStep, _bombStep, _turnStep, _timeStep, _freezeStep, _helpStep, _x2Step};
    for (int i = 0; i < 7; ++i)
        if (key == keys[i]) return values[i];
    return -1;
}

// ---- taps ----

Board::TapResult Board::Tap(int slot) {
    TapResult result;
    if (slot < 0 || slot >= _count || _codes.empty() || _codes[static_cast<size_t>(slot)] == EmptyCode)
        return result;
    const Code value = _codes[static_cast<size_t>(slot)];
    // A bomb acts on the first tap, whatever is selected.
    if (value == BombCode) {
        BombAt(slot);
        result.kind = TapKind::Bomb;
        return result;
    }
    if (_selected == slot) {
        _selected = -1;
        result.kind = TapKind::Unselect;
        return result;
    }
    if (_selected < 0) {
        _selected = slot;
        result.kind = TapKind::Select;
        return result;
    }
    const int selected = _selected;
    const Code other = _codes[static_cast<size_t>(selected)];
    if (value == other || value == JokerCode || other == JokerCode) {
        result.isRealPair = value != JokerCode && other != JokerCode;
        Pair(slot, selected);
        result.kind = TapKind::Pair;
        return result;
    }
    _selected = -1;
    result.kind = TapKind::Fail;
    result.other = selected;
    return result;
}

void Board::Pair(int number1, int number2) {
    _dropPair = true;
    // The lists keep their room from one success to the next.
    _removed.assign({_codes[static_cast<size_t>(number1)], _codes[static_cast<size_t>(number2)]});
    _piecesDirty = true;
    _codes[static_cast<size_t>(number2)] = EmptyCode;
    _codes[static_cast<size_t>(number1)] = EmptyCode;
    _hide.assign({number1, number2});
    // Only the tile tapped second scores, so that a pair scores once.
    _hideScore.assign({ScoreType::Pair, ScoreType::Empty});
}

void Board::BombAt(int numberTile) {
    _dropPair = false;
    _piecesDirty = true;
    _hide.clear();
    _hideScore.clear();
    _removed.clear();
    const Cell cell = _cells[static_cast<size_t>(numberTile)];
    const int c = cell.column, r = cell.row;
    int pairCount = 0;
    for (int column = std::max(c - 1, 0); column <= std::min(c + 1, _level.columns - 1); ++column) {
        for (int row = std::max(r - 1, 0); row <= std::min(r + 1, _level.rows - 1); ++row) {
            const int n = _numbers[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (n < 0) continue;
            Code& code = _codes[static_cast<size_t>(n)];
            if (code == _pairCode) ++pairCount;
            // The scan's last tile comes first in the lists.
            _hide.insert(_hide.begin(), n);
            _hideScore.insert(_hideScore.begin(), ScoreType::Simple);
            _removed.insert(_removed.begin(), code);
            code = EmptyCode;
        }
    }
    if (pairCount == 2) {
        // The blast took the whole pair: the bomb scores as the pair instead.
        for (size_t i = 0; i < _hide.size(); ++i)
            if (_hide[i] == numberTile) _hideScore[i] = ScoreType::Pair;
        _dropPair = true;
    }
}

std::string Board::TakeStepBonus() {
    return std::exchange(_stepBonus, std::string());
}

void Board::Refill() {
    _selected = -1;
    // The free slots, in descending order.
    _number.clear();
    const Code* codes = _codes.data();
    for (int i = _count - 1; i >= 0; --i)
        if (codes[i] == EmptyCode) _number.push_back(i);
    InsertChips();
    for (const Code value : _removed)
        if (IsPattern(value)) PushFront(_available, OnesOf(value));
    _removed.clear();
}

// ---- hints ----

std::vector<int> Board::HintSlots() const {
    std::vector<int> slots;
    for (size_t i = 0; i < _codes.size(); ++i)
        if (_codes[i] == _pairCode) slots.push_back(static_cast<int>(i));
    return slots;
}

float Board::HintWait(bool helpActive) const {
    if (!(_level.hintTime > 0 || helpActive)) return -1;
    return helpActive ? 0.4f : _level.hintTime;
}

}  // namespace App::Model
