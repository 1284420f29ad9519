// The limits of a level, and the reading of an untrusted level text.
#include "game/entity/LevelCheck.h"

#include <cmath>
#include <set>

#include "engine/data/Json.h"
#include "game/tools/TextFilter.h"

namespace App::Entity {

namespace {

std::string Str(int v) {
    return std::to_string(v);
}

std::string Str(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // The zero trimming stops at the point, so zeros of the whole part survive: 600 goes from
    // "600.000000" to "600." and then to "600".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Both bounds are inclusive. The isfinite test is needed because NaN compares false with either
// bound and would otherwise pass as in range.
void CheckFloat(std::vector<std::string>& out, const char* name, float value, float min, float max) {
    if (!std::isfinite(value) || value < min || value > max)
        out.push_back(std::string(name) + ": must lie between " + Str(min) + " and " + Str(max) + ", is " +
                      Str(value));
}

}  // namespace

// Counts over whatever `field` holds, without looking at columns or rows, so it also gives an
// answer for a board whose shape is wrong.
int LevelCheck::TileCount(const Level& level) {
    int count = 0;
    for (int v : level.field) count += v > 0 ? 1 : 0;
    return count;
}

// The counts in `available` come back as written, duplicates and out-of-range values included;
// Problems sorts those out. With an empty list a tile size of 3 gives 1 to 8, leaving out the
// blank and the full pattern.
std::vector<int> LevelCheck::OnesCounts(const Level& level) {
    if (!level.available.empty()) return level.available;
    std::vector<int> counts;
    for (int d = 1; d < level.tileSize * level.tileSize; ++d) counts.push_back(d);
    return counts;
}

// Builds the binomial coefficient factor by factor: for 9 positions and 2 ones, 1 * 8 / 1 = 8,
// then 8 * 9 / 2 = 36. Zero ones give 1, the single blank pattern, and an impossible count gives
// 0. The final rounding removes any error left by the floating-point divisions.
double LevelCheck::Patterns(int positions, int ones) {
    if (ones < 0 || ones > positions) return 0;
    double result = 1;
    for (int i = 1; i <= ones; ++i) result = result * (positions - ones + i) / i;
    return std::round(result);
}

// Collects problems instead of stopping at the first. Checks that depend on an earlier one are
// held back by `shapeOk` and `sizeOk`, so one wrong value does not cause misleading follow-up
// messages.
std::vector<std::string> LevelCheck::Problems(const Level& level, Rules rules) {
    std::vector<std::string> out;
    const bool content = rules == Rules::Content;

    // Level::Id reports a bad key by throwing; catching it here turns it into one more entry and
    // lets the remaining checks run.
    try {
        (void)level.Id();
    } catch (const std::invalid_argument&) {
        out.push_back("key: \"" + Tools::TextFilter::Printable(level.key) + "\" is not a decimal integer");
    }

    bool shapeOk = true;
    if (level.columns < 1 || level.columns > MaxSide) {
        out.push_back("columns: must lie between 1 and " + Str(MaxSide) + ", is " + Str(level.columns));
        shapeOk = false;
    }
    if (level.rows < 1 || level.rows > MaxSide) {
        out.push_back("rows: must lie between 1 and " + Str(MaxSide) + ", is " + Str(level.rows));
        shapeOk = false;
    }
    // Tested only once both sides are known to be within 1 to MaxSide, which keeps the product at
    // 144 or less, so the int multiplication in the message cannot overflow.
    if (shapeOk &&
        level.field.size() != static_cast<size_t>(level.columns) * static_cast<size_t>(level.rows)) {
        out.push_back("field: must hold columns x rows = " + Str(level.columns * level.rows) +
                      " values, holds " + std::to_string(level.field.size()));
        shapeOk = false;
    }
    const int tiles = TileCount(level);
    if (shapeOk && tiles < 2) out.push_back("field: must hold at least 2 tiles, holds " + Str(tiles));

    if (!level.pair.empty()) {
        if (level.pair.size() != 2) {
            out.push_back("pair: must hold no entry or two, holds " + std::to_string(level.pair.size()));
        } else {
            // Tile numbers start at 1 and count only cells that hold a tile: a field of four cells
            // with one 0 has 3 tiles, so a pair of 1 and 4 is reported.
            for (int p : level.pair)
                if (p < 1 || p > tiles)
                    out.push_back("pair: tile number " + Str(p) + " is not between 1 and the " + Str(tiles) +
                                  " tiles of the board");
            if (level.pair[0] == level.pair[1]) out.push_back("pair: the two tile numbers must differ");
        }
    }

    // A level without turns or seconds is over as soon as play starts.
    if (level.type == Level::Turn) {
        // Under the content rules a turn level with a turn of -1 gets two messages, this one and
        // the range message below; a turn of 0 gets only this one.
        if (content && level.turn < 1)
            out.push_back("turn: a turn level needs 1 to " + Str(MaxTurns) + " turns, has " +
                          Str(level.turn));
    } else if (level.type == Level::Time) {
        if (content && level.time < 1)
            out.push_back("time: a time level needs 1 to " + Str(MaxSeconds) + " seconds, has " +
                          Str(level.time));
    } else {
        out.push_back("type: must be 0 (turns) or 1 (time), is " + Str(static_cast<int>(level.type)));
    }
    // The ranges of `turn` and `time` are both tested whatever the type, so the limit a level does
    // not use must still be in range.
    if (level.turn < 0 || level.turn > MaxTurns)
        out.push_back("turn: must lie between 0 and " + Str(MaxTurns) + ", is " + Str(level.turn));
    if (level.time < 0 || level.time > MaxSeconds)
        out.push_back("time: must lie between 0 and " + Str(MaxSeconds) + ", is " + Str(level.time));

    // The size has to be settled before the thresholds are read by index. Play asks for nothing
    // more than the three entries; their values matter only to the content rules.
    if (level.stars.size() != 3) {
        out.push_back("stars: must hold exactly 3 thresholds, holds " + std::to_string(level.stars.size()));
    } else if (content) {
        if (level.stars[0] < 0) out.push_back("stars: thresholds must not be negative");
        // The rise must be strict: 10, 10, 20 is refused.
        if (!(level.stars[0] < level.stars[1] && level.stars[1] < level.stars[2]))
            out.push_back("stars: thresholds must rise, are " + Str(level.stars[0]) + ", " +
                          Str(level.stars[1]) + ", " + Str(level.stars[2]));
        if (level.maxScore != 0 && level.maxScore < level.stars[2])
            out.push_back("maxScore: must be 0 or at least the third threshold " + Str(level.stars[2]) +
                          ", is " + Str(level.maxScore));
    }
    if (content && level.maxScore < 0)
        out.push_back("maxScore: must not be negative, is " + Str(level.maxScore));

    const bool sizeOk = level.tileSize >= 3 && level.tileSize <= 5;
    if (!sizeOk) out.push_back("tileSize: must be 3, 4 or 5, is " + Str(level.tileSize));
    if (level.pairScore < 0 || level.pairScore > MaxPoints)
        out.push_back("pairScore: must lie between 0 and " + Str(MaxPoints) + ", is " + Str(level.pairScore));
    if (level.tileScore < 0 || level.tileScore > MaxPoints)
        out.push_back("tileScore: must lie between 0 and " + Str(MaxPoints) + ", is " + Str(level.tileScore));

    if (sizeOk) {
        const int positions = level.tileSize * level.tileSize;
        // Sets make each distinct count matter once: a bad count listed twice gives one message,
        // and a good one listed twice does not add its patterns twice.
        std::set<int> reported, usable;
        for (int d : OnesCounts(level)) {
            if (d < 1 || d > positions - 1) {
                if (reported.insert(d).second)
                    out.push_back("available: ones count " + Str(d) + " must lie between 1 and " +
                                  Str(positions - 1));
            } else {
                usable.insert(d);
            }
        }
        // A count whose every pattern is on the board gives way to another
        // count, so the counts together must give a pattern for every tile
        // but the pair's second.
        double patterns = 0;
        std::string names;
        for (int d : usable) {
            patterns += Patterns(positions, d);
            names += (names.empty() ? "" : ", ") + Str(d);
        }
        // Skipped when some count was out of range, since the sum would then lack its share. For
        // example, size 3 with only the count 1 gives 9 patterns: enough for 10 tiles, too few for
        // 11.
        if (reported.empty() && patterns < tiles - 1)
            out.push_back("available: the ones counts " + names + " give only " +
                          Str(static_cast<int>(patterns)) + " patterns on a tile of size " +
                          Str(level.tileSize) + ", the board's " + Str(tiles) + " tiles need " +
                          Str(tiles - 1));
    }

    // A hint time or start multiplier of 0 or less means "none"; the others
    // are lengths of time.
    CheckFloat(out, "hintTime", level.hintTime, -MaxWait, MaxWait);
    // The upper bound depends on the rules: 1 second for content, 600 for play.
    CheckFloat(out, "delayTime", level.delayTime, 0, content ? MaxDelay : MaxWait);
    CheckFloat(out, "bonusStartValue", level.bonusStartValue, -MaxMultiplier, MaxMultiplier);
    CheckFloat(out, "bonusHoldTime", level.bonusHoldTime, 0, MaxWait);
    CheckFloat(out, "bonusDownTime", level.bonusDownTime, 0, MaxWait);
    // Without either the bar empties as soon as it fills; a content slip, not a fault.
    if (content && level.hasBonus && level.bonusStartValue > 0 &&
        !(level.bonusHoldTime + level.bonusDownTime > 0))
        out.push_back("bonusHoldTime: a level with the multiplier needs some hold or drain time");

    // Other bits are not counted by the booster panel.
    if (content && (level.booster < 0 || level.booster > (Level::Help | Level::Freeze | Level::X2)))
        out.push_back("booster: must combine the flags 1, 2 and 4 (0 to 7), is " + Str(level.booster));

    // Pairing each value with its JSON key lets one loop test them all and still name the field at
    // fault.
    const std::pair<const char*, int> chances[] = {
        {"chanceJoker", level.chanceJoker},   {"chanceBomb", level.chanceBomb},
        {"chanceTime", level.chanceTime},     {"chanceTurn", level.chanceTurn},
        {"chanceFreeze", level.chanceFreeze}, {"chanceHelp", level.chanceHelp},
        {"chanceX2", level.chanceX2}};
    for (auto [name, value] : chances)
        if (value < 0 || value > MaxChance)
            out.push_back(std::string(name) + ": must lie between 0 and " + Str(MaxChance) +
                          " thousandths, is " + Str(value));
    return out;
}

void LevelCheck::Check(const Level& level, std::string_view source, Rules rules) {
    auto problems = Problems(level, rules);
    if (problems.empty()) return;
    // Every broken limit at once: whoever fixes the file sees all of them.
    std::string message = std::string(source) + ": " + problems.front();
    // Starts at 1 because the first problem already follows the source name.
    for (size_t i = 1; i < problems.size(); ++i) message += "; " + problems[i];
    throw LevelError(message);
}

// A level is returned only after passing Check. That matters because missing keys keep their
// defaults: the text "{}" reads without error but is refused, its key being empty and its four
// cells holding no tile.
Level LevelCheck::Parse(std::string_view text, std::string_view source, Rules rules) {
    Level level;
    try {
        level = Level::FromJson(text);
    } catch (const engine::JsonError& e) {
        // Puts the source in front of the reader's message, as Check does for broken limits, so
        // callers handle a single exception type and format.
        throw LevelError(std::string(source) + ": " + e.what());
    }
    Check(level, source, rules);
    return level;
}

}  // namespace App::Entity
