// A play record as a line of JSON, written and read back with its checks.
#include "game/balance/PlayRecord.h"

#include <cmath>
#include <stdexcept>

#include "engine/data/Json.h"

namespace LevelSim {

// Converts play records to and from a line of JSON. Writing goes straight through the JSON library
// without checks, while reading fills a record and then tests it field by field, stopping with
// std::invalid_argument at the first problem. Later checks lean on earlier ones: the tile size
// bounds the ones counts, and the board's digits are proved valid before the pair's tiles are
// looked up in them.
ENGINE_JSON_RECORD(PlayPick, first, second)
ENGINE_JSON_RECORD(PlayFind, kind, find, first, hint, pair, board, pairTiles, fresh, wrong)
ENGINE_JSON_RECORD(PlayRecord, version, level, type, tileSize, tiles, hintTime, end, score, stars, seconds,
                   boosters, finds)

namespace {

[[noreturn]] void Bad(const std::string& field, const std::string& problem) {
    throw std::invalid_argument(field + ": " + problem);
}

// Trims the fixed six decimals for messages: 1.500000 becomes 1.5, and 10.000000 becomes 10,
// because the decimal point stops the loop before it reaches the whole part's zeros.
std::string Number(float v) {
    std::string text = std::to_string(v);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// A time of a find: a finite number of seconds, at least 0.
void Seconds(const std::string& field, float v) {
    // Finiteness needs its own test, as NaN < 0 is false. The time fields of a find start at -1,
    // so one left unset fails here too.
    if (!std::isfinite(v) || v < 0) Bad(field, "missing, or not a time of at least 0 (" + Number(v) + ")");
}

}  // namespace

// A count outside 0 to 35 is written as 0, which keeps the index inside the string.
char PlayRecord::Digit(int ones) {
    return "0123456789abcdefghijklmnopqrstuvwxyz"[ones < 0 || ones > 35 ? 0 : ones];
}

int PlayRecord::OnesOfDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'z') return digit - 'a' + 10;
    return -1;
}

// Keeps one entry per character, so positions in `board` index the result directly; a bad
// character becomes -1.
std::vector<int> PlayFind::BoardOnes() const {
    std::vector<int> ones;
    ones.reserve(board.size());
    for (char c : board) ones.push_back(PlayRecord::OnesOfDigit(c));
    return ones;
}

std::string PlayRecord::ToLine() const {
    return engine::Json::ToJson(*this);
}

PlayRecord PlayRecord::FromLine(std::string_view line) {
    PlayRecord r;
    try {
        r = engine::Json::FromJsonStrict<PlayRecord>(line);
    } catch (const engine::JsonError& e) {
        // Callers have one exception type to catch, whether the JSON or a value is at fault.
        throw std::invalid_argument(e.what());
    }
    // Comes before the other fields, so a record of another version is reported as such and not by
    // some field that differs.
    if (r.version != kVersion)
        Bad("version", r.version == 0 ? "missing"
                                      : std::to_string(r.version) + " is not " + std::to_string(kVersion) +
                                            ", the version this program reads");
    if (r.level.empty()) Bad("level", "missing");
    if (r.type != "turn" && r.type != "time") Bad("type", "missing, or not \"turn\" or \"time\"");
    if (r.tileSize < 3 || r.tileSize > 5)
        Bad("tileSize", "missing, or not 3, 4 or 5 (" + std::to_string(r.tileSize) + ")");
    if (r.tiles < 2) Bad("tiles", "missing, or fewer than 2 (" + std::to_string(r.tiles) + ")");
    if (!std::isfinite(r.hintTime) || r.hintTime < 0) Bad("hintTime", "not a time of at least 0");
    if (r.end != "win" && r.end != "lose" && r.end != "left")
        Bad("end", "missing, or not \"win\", \"lose\" or \"left\"");
    if (r.stars < 0 || r.stars > 3) Bad("stars", "not 0 to 3 (" + std::to_string(r.stars) + ")");
    Seconds("seconds", r.seconds);
    const int cells = r.tileSize * r.tileSize;
    for (size_t i = 0; i < r.finds.size(); ++i) {
        const PlayFind& f = r.finds[i];
        const std::string at = "finds[" + std::to_string(i) + "]";
        if (f.kind != "pair" && f.kind != "joker" && f.kind != "bomb")
            Bad(at + ".kind", "missing, or not \"pair\", \"joker\" or \"bomb\"");
        Seconds(at + ".find", f.find);
        Seconds(at + ".first", f.first);
        if (f.first > f.find)
            Bad(at + ".first", "after the find (" + Number(f.first) + " > " + Number(f.find) + ")");
        // Exactly -1 is allowed, for a find without a wobble; other negatives are refused.
        if (!std::isfinite(f.hint) || (f.hint < 0 && f.hint != -1))
            Bad(at + ".hint", "not a time of at least 0, nor -1 (" + Number(f.hint) + ")");
        // `tiles` is at least 2 by now, so the cast to unsigned cannot wrap. A board may hold
        // fewer ordinary tiles than that.
        if (f.board.size() > static_cast<size_t>(r.tiles))
            Bad(at + ".board",
                std::to_string(f.board.size()) + " tiles on a board of " + std::to_string(r.tiles));
        for (size_t c = 0; c < f.board.size(); ++c) {
            const int ones = OnesOfDigit(f.board[c]);
            // A 3 x 3 tile has 9 cells, so digit 9 passes and a, which is 10, fails.
            if (ones < 0 || ones > cells)
                Bad(at + ".board", "tile " + std::to_string(c) + " is not a ones count of a " +
                                       std::to_string(r.tileSize) + " x " + std::to_string(r.tileSize) +
                                       " tile");
        }
        // Joker and bomb finds skip these checks, so their `pair` may stay at -1.
        if (f.kind == "pair") {
            if (f.pair < 0 || f.pair > cells)
                Bad(at + ".pair", "missing, or " + std::to_string(f.pair) + " is not a ones count of a " +
                                      std::to_string(r.tileSize) + " x " + std::to_string(r.tileSize) +
                                      " tile");
            // With board "7a7" and pair 7, tiles 0 and 2 pass; 0 and 1 fail, since tile 1 has 10
            // ones. The bounds are tested before the lookup.
            const std::vector<int> ones = f.BoardOnes();
            if (f.pairTiles.size() != 2 || f.pairTiles[0] == f.pairTiles[1])
                Bad(at + ".pairTiles", "missing, or not two tiles");
            for (int t : f.pairTiles)
                if (t < 0 || static_cast<size_t>(t) >= ones.size() || ones[static_cast<size_t>(t)] != f.pair)
                    Bad(at + ".pairTiles",
                        "tile " + std::to_string(t) + " of the board is not one of the pair");
        }
        for (int t : f.fresh)
            if (t < 0 || static_cast<size_t>(t) >= f.board.size())
                Bad(at + ".fresh", "tile " + std::to_string(t) + " is not on the board");
        // End of the previous wrong pick. Each pick must start at or after it: after one from 1.2
        // to 1.6, the next may begin at 1.6 but not at 1.5.
        float last = 0;
        for (size_t w = 0; w < f.wrong.size(); ++w) {
            const std::string pick = at + ".wrong[" + std::to_string(w) + "]";
            Seconds(pick + ".first", f.wrong[w].first);
            Seconds(pick + ".second", f.wrong[w].second);
            if (f.wrong[w].first < last || f.wrong[w].second < f.wrong[w].first)
                Bad(pick, "its taps are out of order");
            last = f.wrong[w].second;
        }
        // Without wrong picks `last` is still 0, which any accepted `first` satisfies.
        if (f.first < last) Bad(at + ".first", "before the last wrong pick ended");
    }
    return r;
}

}  // namespace LevelSim
