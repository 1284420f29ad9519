// The level reader and check's target.
#include <limits>

#include "fuzz/targets/FuzzTargets.h"
#include "game/entity/LevelCheck.h"

namespace fuzz {

// Reads the same bytes as a level twice, under the Play rules and then the Content rules, and
// returns the first broken expectation. A LevelError is a normal refusal if it names its source
// and is printable. An accepted level must pass Problems, hold a board with a pair, keep stars and
// scores in range and survive being written and read back. The two verdicts are compared after the
// loop.
std::string Level(const std::uint8_t* data, std::size_t size) {
    using App::Entity::LevelCheck;
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool accepted[2] = {false, false};
    for (auto rules : {LevelCheck::Rules::Play, LevelCheck::Rules::Content}) {
        App::Entity::Level level;
        try {
            level = LevelCheck::Parse(text, "fuzz", rules);
        } catch (const App::Entity::LevelError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test for the source name given to Parse.
            if (message.rfind("fuzz: ", 0) != 0) return "a refusal not naming its source: " + message;
            if (auto p = CheckPrintable(message); !p.empty()) return "refusal: " + p;
            // The other rules still get their run, which the comparison after the loop needs.
            continue;
        } catch (const std::exception& e) {
            return std::string("an exception other than LevelError: ") + e.what();
        }
        // The comparison serves as the index: 0 for Play, 1 for Content.
        accepted[rules == LevelCheck::Rules::Content] = true;
        if (!LevelCheck::Problems(level, rules).empty()) return "accepted with problems";
        // What the game relies on in an accepted level.
        const int tiles = LevelCheck::TileCount(level);
        if (tiles < 2 || level.field.size() != static_cast<size_t>(level.columns * level.rows))
            return "a board that cannot hold a pair";
        // Must come before the scores below, which index stars[0] and stars[2].
        if (level.stars.size() != 3) return "not three thresholds";
        (void)level.Id();
        // Probes both ends of int, the values around zero and the outer thresholds, where a
        // comparison or a subtraction is likeliest to go wrong.
        for (int score : {std::numeric_limits<int>::min(), -1, 0, 1, level.stars[0], level.stars[2],
                          std::numeric_limits<int>::max()}) {
            const int star = level.GetStar(score);
            if (star < 0 || star > 3) return "a star count out of 0..3";
            (void)level.GetGoal(score);
        }
        // One pair at the largest start multiplier, doubled, fits a score.
        if (static_cast<double>(level.pairScore) * LevelCheck::MaxMultiplier * 2 >
                std::numeric_limits<int>::max() ||
            static_cast<double>(level.tileScore) * 2 > std::numeric_limits<int>::max())
            return "scores past an int";
        // It writes and reads back as itself.
        const std::string written = level.ToJson();
        if (App::Entity::Level::FromJson(written).ToJson() != written)
            return "does not read back: " + written;
        if (auto p = SameValues(text, written); !p.empty()) return "read otherwise than written: " + p;
    }
    // Content may be stricter than Play but never looser.
    if (accepted[1] && !accepted[0]) return "the content rules took what the game refuses";
    return "";
}

}  // namespace fuzz
