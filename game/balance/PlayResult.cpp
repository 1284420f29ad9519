// A play's result as one line of numbers.
#include "game/balance/PlayResult.h"

#include <sstream>
#include <stdexcept>

namespace LevelSim {

// Writes a play's result as numbers separated by spaces and reads them back by position, so both
// methods must list the fields in the same order. Nine significant digits are enough for a float
// to come back unchanged.
std::string PlayResult::ToLine() const {
    std::ostringstream out;
    out.precision(9);
    out << score << ' ' << stars << ' ' << playTime << ' ' << pairs << ' ' << jokers << ' ' << bombs << ' '
        << wrongs << ' ' << hinted << ' ' << searchTime << ' ' << extraTurns << ' ' << extraSeconds << ' '
        << boostersWon << ' ' << boostersUsed << ' ' << minSearch << ' ' << timePairs << ' ' << maxTileScore
        << ' ' << maxBonusRun << ' ' << maxPairRun;
    return out.str();
}

PlayResult PlayResult::FromLine(const std::string& line) {
    std::istringstream in(line);
    PlayResult r;
    in >> r.score >> r.stars >> r.playTime >> r.pairs >> r.jokers >> r.bombs >> r.wrongs >> r.hinted >>
        r.searchTime >> r.extraTurns >> r.extraSeconds >> r.boostersWon >> r.boostersUsed >> r.minSearch >>
        r.timePairs >> r.maxTileScore >> r.maxBonusRun >> r.maxPairRun;
    // A failed read leaves the stream failed, so this one test covers a missing or unreadable
    // value anywhere in the line.
    if (!in) throw std::runtime_error("a play result line is cut short: \"" + line + "\"");
    return r;
}

}  // namespace LevelSim
