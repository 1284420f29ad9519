// Making a level from its number.
#include "game/services/LevelGenerator.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/balance/Balance.h"
#include "game/model/SplitMix64.h"

namespace App::Services {

using Entity::Level;

namespace {

// Whole-number draws from one stream: the same on every library.
class Draw {
  public:
    explicit Draw(int id)
        : _bits(0x6c6576656c73ULL ^ (static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL)) {}
    // 0 .. n - 1 (n from 1 to 2^32), by multiply and shift: the bias of at
    // most n / 2^32 is of no matter for a level's content.
    int Below(int n) {
        const std::uint64_t high = _bits() >> 32;
        return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
    }
    // True in `perMille` of a thousand.
    bool Chance(int perMille) { return Below(1000) < perMille; }

  private:
    Model::SplitMix64 _bits;
};

// How many patterns of `cells` positions have `ones` ones.
long long Patterns(int cells, int ones) {
    long long c = 1;
    for (int k = 1; k <= ones; ++k) c = c * (cells - ones + k) / k;
    return c;
}

// The cells of a board of `columns` × `rows` for `tiles` tiles: full rows
// from the top, the cells over (the holes) taken out in mirrored pairs from
// the inner rows, each a gap (0) or a framed cell (-1). Returns the field
// and the number of tiles it holds (one less than asked when a lone hole
// had no middle column to stand in).
std::pair<std::vector<int>, int> Field(Draw& draw, int columns, int rows, int tiles) {
    std::vector<int> field(static_cast<size_t>(columns * rows), 1);
    int holes = columns * rows - tiles;
    const int hole = draw.Chance(500) ? 0 : -1;
    auto at = [&](int column, int row) -> int& { return field[static_cast<size_t>(row * columns + column)]; };
    if (holes % 2 == 1) {
        if (columns % 2 == 1) {
            at(columns / 2, rows / 2) = hole;
            --holes;
        } else {
            ++holes;  // a lone hole on an even board would break the mirror
        }
    }
    // The left halves of the inner rows, in a drawn order (Fisher-Yates).
    std::vector<std::pair<int, int>> spots;
    for (int row = 1; row + 1 < rows; ++row)
        for (int column = 0; column < columns / 2; ++column) spots.emplace_back(column, row);
    for (size_t i = spots.size(); i > 1; --i)
        std::swap(spots[i - 1], spots[static_cast<size_t>(draw.Below(static_cast<int>(i)))]);
    for (size_t i = 0; i < spots.size() && holes >= 2; ++i) {
        at(spots[i].first, spots[i].second) = hole;
        at(columns - 1 - spots[i].first, spots[i].second) = hole;
        holes -= 2;
    }
    int count = 0;
    for (int v : field) count += v > 0;
    return {std::move(field), count};
}

std::vector<int> Counts(int from, int to) {
    std::vector<int> out;
    for (int k = from; k <= to; ++k) out.push_back(k);
    return out;
}

}  // namespace

int LevelGenerator::Demand(int id) {
    // The page's growth and the place on the page are the designed curve's
    // (Balance::Difficulty), so that the content and the thresholds' targets
    // rise together.
    const int page = (id - 1) / kPage;
    const int place = LevelSim::Balance::kPlace[(id - 1) % kPage];
    return 350 + LevelSim::Balance::Growth(page) * 35 / 100 + place * 30 / 100;
}

Level LevelGenerator::Make(int id) {
    if (id < 1) throw std::invalid_argument("a level number is 1 or more, got " + std::to_string(id));
    Draw draw(id);
    const int demand = Demand(id);
    Level level;
    level.key = std::to_string(id);

    // The board: more tiles the more demanding, a few either way.
    int tiles = std::clamp(20 + demand * 22 / 1000 + draw.Below(5) - 2, 16, kMaxColumns * kMaxRows);
    const int roll = draw.Below(1000);
    level.tileSize = roll < 150 + demand * 300 / 1000 ? 5 : roll < 600 + demand * 100 / 1000 ? 4 : 3;
    // Upright boards only (no more columns than rows), within the largest.
    std::vector<int> widths;
    for (int columns = 4; columns <= kMaxColumns; ++columns) {
        const int rows = (tiles + columns - 1) / columns;
        if (rows <= kMaxRows && rows >= columns) widths.push_back(columns);
    }
    if (widths.empty()) widths.push_back(kMaxColumns);
    level.columns = widths[static_cast<size_t>(draw.Below(static_cast<int>(widths.size())))];
    level.rows = std::min(kMaxRows, (tiles + level.columns - 1) / level.columns);
    // Now and then a shaped board: two cells more taken out.
    if (tiles - 2 >= 16 && draw.Chance(300)) tiles -= 2;
    auto [field, count] = Field(draw, level.columns, level.rows, tiles);
    level.field = std::move(field);
    tiles = count;

    // The ones counts: each gives a pattern to every tile the board can show
    // (at least tiles - 1 of them). A narrow band of 3 × 3 counts makes more
    // tiles look alike.
    const int cells = level.tileSize * level.tileSize;
    bool narrow = false;
    if (level.tileSize == 3) {
        narrow = Patterns(cells, 2) < tiles - 1 || draw.Below(1000) < demand / 2;
        level.available = narrow ? Counts(3, 6) : Counts(2, 7);
    } else if (level.tileSize == 4) {
        if (!(Patterns(cells, 1) >= tiles - 1 && draw.Chance(500)))
            level.available = {2, 3, 4, 5, 6, 10, 11, 12, 13, 14};
    } else {
        if (!(Patterns(cells, 1) >= tiles - 1 && draw.Chance(500)))
            level.available = {3, 4, 5, 6, 7, 18, 19, 20, 21, 22};
    }

    // The limit, with less to spare the more demanding.
    const int spare = 1000 - demand * 150 / 1000;
    if (draw.Chance(600)) {
        level.type = Level::Time;
        const int seconds = (20 + tiles * 5 / 2 + (level.tileSize - 3) * 10) * spare / 1000;
        level.time = std::max(30, (seconds + 2) / 5 * 5);
    } else {
        level.type = Level::Turn;
        const int turns = (4 + tiles * 45 / 100 + (level.tileSize - 3)) * spare / 1000;
        level.turn = std::max(10, turns);
    }

    // The multiplier holds about as long as an average search on such a
    // board (as the shipped levels are set), in half seconds.
    int holdHalves = tiles * 6 / 10 +
                     (level.tileSize == 3   ? -2
                      : level.tileSize == 4 ? 0
                                            : 6) +
                     (narrow ? 3 : 0);
    holdHalves = std::max(7, holdHalves);
    const int downHalves = std::max(7, holdHalves * 3 / 4);
    level.hasBonus = true;
    level.bonusStartValue = 1;
    level.bonusHoldTime = static_cast<float>(holdHalves) / 2.0f;
    level.bonusDownTime = static_cast<float>(downHalves) / 2.0f;
    const int hintSeconds = 2 + tiles / 3 + (level.tileSize - 3);  // whole seconds
    level.hintTime = static_cast<float>(hintSeconds);
    level.delayTime = static_cast<float>(tiles >= 36 ? 2 : tiles >= 25 ? 3 : 4) / 100.0f;

    // The specials and the step bonuses, each for what the level has.
    if (draw.Chance(700)) level.chanceJoker = 20 + 5 * draw.Below(3);
    if (draw.Chance(600)) level.chanceBomb = 25 + 5 * draw.Below(2);
    if (draw.Chance(600)) {
        if (level.type == Level::Time)
            level.chanceTime = 20;
        else
            level.chanceTurn = 30;
    }
    static const int kBoosterSets[] = {Level::Help | Level::Freeze, Level::Help | Level::X2,
                                       Level::Freeze | Level::X2, Level::Help | Level::Freeze | Level::X2,
                                       Level::Help | Level::Freeze | Level::X2};
    level.booster = kBoosterSets[draw.Below(5)];
    // A free booster now and then: every one counts in the game's economy.
    if (draw.Chance(250)) {
        std::vector<int*> offered;
        if (level.HasBooster(Level::Freeze)) offered.push_back(&level.chanceFreeze);
        if (level.HasBooster(Level::Help)) offered.push_back(&level.chanceHelp);
        if (level.HasBooster(Level::X2)) offered.push_back(&level.chanceX2);
        *offered[static_cast<size_t>(draw.Below(static_cast<int>(offered.size())))] = 10;
    }
    return level;
}

}  // namespace App::Services
