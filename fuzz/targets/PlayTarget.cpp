// The level play target: a level built from the first bytes, played on the
// rules alone (App::Model::LevelPlay) with the rest of the bytes as taps,
// waits and boosters, then played to its end. What must hold: a level the
// level check accepts is accepted by the board; after every fill exactly one
// pattern stands on two slots, every other on one, at most one special tile
// and no free slot; points and the score are never negative and the score
// never falls; the multiplier is a number of at least 1; the turns left plus
// those in flight fall by one at each success and rise by what a bonus won;
// and the level ends: a time level once its seconds and those in flight have
// run, a turn level once its turns are used up.
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "game/entity/LevelCheck.h"
#include "game/model/LevelPlay.h"

namespace fuzz {

namespace {

using LevelRecord = App::Entity::Level;
using App::Entity::LevelCheck;
using App::Model::Board;
using App::Model::LevelPlay;

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool Empty() const { return _at >= _size; }
    int Next() { return _at < _size ? _data[_at++] : 0; }

  private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

LevelRecord MakeLevel(Bytes& in) {
    LevelRecord level;
    level.key = "1";
    level.columns = in.Next() % 6 + 1;
    level.rows = in.Next() % 6 + 1;
    level.field.assign(static_cast<size_t>(level.columns * level.rows), 1);
    const int gaps = in.Next() % 4;
    for (int g = 0; g < gaps; ++g) level.field[static_cast<size_t>(in.Next()) % level.field.size()] = 0;
    level.tileSize = in.Next() % 3 + 3;
    const int flags = in.Next();
    level.type = flags & 1 ? LevelRecord::Time : LevelRecord::Turn;
    level.hasBonus = (flags & 2) != 0;
    level.booster = (flags >> 2) & 7;
    const int amount = in.Next() % 40 + 1;
    (level.type == LevelRecord::Time ? level.time : level.turn) = amount;
    level.pairScore = in.Next() * 1000;
    level.tileScore = in.Next() * 10;
    level.stars = {10, 20 + in.Next(), 300 + in.Next() * 10};
    level.hintTime = static_cast<float>(in.Next() % 8);
    level.bonusStartValue = static_cast<float>(in.Next() % 5);
    level.bonusHoldTime = static_cast<float>(in.Next() % 4);
    level.bonusDownTime = static_cast<float>(in.Next() % 4);
    int* chances[] = {&level.chanceJoker,  &level.chanceBomb, &level.chanceTurn, &level.chanceTime,
                      &level.chanceFreeze, &level.chanceHelp, &level.chanceX2};
    for (int* c : chances) *c = std::min(1000, in.Next() * 5);
    const int counts = in.Next() % 5;
    for (int i = 0; i < counts; ++i)
        level.available.push_back(in.Next() % (level.tileSize * level.tileSize + 1));
    if (in.Next() % 4 == 0) level.pair = {in.Next() % 9 + 1, in.Next() % 9 + 1};
    return level;
}

// "" when the board after a fill holds one pair and distinct patterns.
std::string CheckBoard(const Board& board) {
    std::map<std::string, int> copies;
    int specials = 0;
    const int n = board.GetLevel().tileSize * board.GetLevel().tileSize;
    for (const auto& v : board.Pieces()) {
        if (v.empty()) return "a free slot after a fill";
        if (v == Board::Joker || v == Board::Bomb) {
            ++specials;
            continue;
        }
        if (static_cast<int>(v.size()) != n || v.find_first_not_of("01") != std::string::npos)
            return "a slot holds \"" + v + "\"";
        ++copies[v];
    }
    if (specials > 1) return "two special tiles";
    int doubles = 0;
    for (const auto& [v, c] : copies) {
        if (c > 2) return "a pattern on three slots";
        if (c == 2 && v != board.PairValue()) return "a pattern other than the pair on two slots";
        doubles += c == 2;
    }
    const size_t ordinary = board.Pieces().size() - static_cast<size_t>(specials);
    if (ordinary >= 2 && doubles != 1) return "not exactly one pair on the board";
    return "";
}

}  // namespace

std::string Play(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const LevelRecord level = MakeLevel(in);
    if (!LevelCheck::Problems(level, LevelCheck::Rules::Play).empty()) return "";

    std::string problem;
    int lastScore = 0;
    int turnsBefore = 0;
    bool won = false;
    int successes = 0;
    App::Model::SeededChance chance(static_cast<std::uint64_t>(in.Next()) * 2654435761u + size);
    std::vector<LevelPlay::BoosterSlot> panel;
    for (const char* key : {"freeze", "help", "x2"}) panel.push_back({key, 2, 1});
    try {
        LevelPlay play(level, chance, panel, LevelPlay::Timings{});
        LevelPlay::Observer observer;
        observer.scored = [&](int points) {
            if (points < 0 && problem.empty()) problem = "negative points: " + std::to_string(points);
            if (play.ScoreValue() < lastScore && problem.empty()) problem = "the score fell";
            lastScore = play.ScoreValue();
        };
        observer.stepBonus = [&](const std::string& type) { won = won || type == "turn"; };
        observer.success = [&](bool) { ++successes; };
        observer.showTiles = [&] {
            if (problem.empty()) problem = CheckBoard(play.GetBoard());
        };
        play.SetObserver(observer);

        double now = 0;
        play.Begin(now);
        auto turnsAccount = [&] { return play.Turns().Value() + play.Turns().Added(); };
        auto tapPair = [&] {
            const std::vector<int> slots = play.GetBoard().HintSlots();
            if (slots.size() != 2) return;
            turnsBefore = turnsAccount();
            won = false;
            const int before = successes;
            play.Tap(slots[0], now);
            play.Tap(slots[1], now);
            // A success costs one turn; a turn bonus paid with it is in flight.
            if (level.type == LevelRecord::Turn && successes == before + 1 && !won &&
                turnsAccount() != turnsBefore - 1)
                problem = "a success did not cost exactly one turn";
        };
        auto wait = [&](double seconds) {
            const double until = now + seconds;
            while (!play.IsOver() && now < until) {
                now = std::min(until, play.NextEvent(now));
                play.Update(now);
            }
            if (now < until) now = until;
        };
        auto check = [&] {
            const float m = play.Multiplier(now);
            if (!(m >= 1.0f) || !std::isfinite(m)) problem = "a multiplier of " + std::to_string(m);
            if (play.ScoreValue() < 0) problem = "a negative score";
        };

        while (!in.Empty() && !play.IsOver() && problem.empty()) {
            const int b = in.Next();
            const int arg = b >> 2;
            const int count = play.GetBoard().Count();
            switch (b & 3) {
                case 0:
                    tapPair();
                    break;
                case 1:
                    if (count > 0) play.Tap(arg % count, now);
                    break;
                case 2:
                    wait(arg * 0.05);
                    break;
                case 3:
                    play.Activate(panel[static_cast<size_t>(arg) % panel.size()].key, now);
                    break;
            }
            check();
        }

        // To the end: a time level by waiting, a turn level by finding pairs.
        for (int step = 0; step < 20000 && !play.IsOver() && problem.empty(); ++step) {
            if (!play.Idle()) {
                const double next = play.NextEvent(now);
                if (next == LevelPlay::kNever) return "the play stands still while a success resolves";
                wait(next - now);
                continue;
            }
            if (level.type == LevelRecord::Time)
                wait(1.0);
            else
                tapPair();
            check();
        }
        if (!problem.empty()) return problem;
        if (!play.IsOver()) {
            if (level.type == LevelRecord::Time) return "a time level that does not end";
            if (turnsAccount() <= 0) return "a turn level with no turns left that does not end";
        } else if (level.type == LevelRecord::Turn && turnsAccount() > 0) {
            return "a turn level over with turns left";
        } else if (level.type == LevelRecord::Time && now > 3600.0 * 200) {
            return "a time level that took too long";
        }
    } catch (const App::Entity::LevelError& e) {
        return std::string("a level the check accepts is refused by the board: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("an exception: ") + e.what();
    }
    return problem;
}

}  // namespace fuzz
