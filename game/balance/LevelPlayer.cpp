// A simulated player's play of one level, on the rules alone.
#include "game/balance/LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "game/balance/QuickChance.h"
#include "game/entity/LevelCheck.h"

namespace LevelSim {

using App::Entity::Level;
using App::Model::Board;
using App::Model::LevelPlay;

namespace {

// The booster panel of a player who leaves the choice as the level
// information panel sets it (freeze and help chosen, x2 not): a booster the
// level allows is offered when chosen or when the level allows two or fewer;
// the panel lists them last chosen first.
std::vector<LevelPlay::BoosterSlot> Panel(const Level& level, int stock) {
    const int n = level.CountBoosters();
    std::vector<LevelPlay::BoosterSlot> panel;
    if (n == 0) return panel;
    struct Choice {
        int flag;
        const char* key;
        bool chosen;
        int turns;
    };
    const Choice order[] = {{Level::Freeze, "freeze", true, LevelPlayer::kFreezeTurns},
                            {Level::Help, "help", true, LevelPlayer::kHelpTurns},
                            {Level::X2, "x2", false, LevelPlayer::kX2Turns}};
    for (const auto& c : order)
        if (level.HasBooster(c.flag) && (c.chosen || n <= 2))
            panel.insert(panel.begin(), LevelPlay::BoosterSlot{c.key, c.turns, stock});
    return panel;
}

// Every field of the two records alike.
bool SameLevel(const Level& a, const Level& b) {
    auto fields = [](const Level& l) {
        return std::tie(l.key, l.columns, l.rows, l.field, l.pair, l.type, l.time, l.turn, l.stars,
                        l.maxScore, l.tileSize, l.pairScore, l.tileScore, l.available, l.hintTime,
                        l.delayTime, l.hasBonus, l.bonusStartValue, l.bonusHoldTime, l.bonusDownTime,
                        l.booster, l.chanceJoker, l.chanceBomb, l.chanceTime, l.chanceTurn, l.chanceFreeze,
                        l.chanceHelp, l.chanceX2);
    };
    return fields(a) == fields(b);
}

}  // namespace

float LevelPlayer::Uniform() {
    return _rng.Uniform();
}

void LevelPlayer::AdvanceTo(double time) {
    while (!_play->IsOver() && _now < time) {
        _now = std::min(time, _play->NextEvent(_now));
        _play->Update(_now);
    }
    if (!_play->IsOver() && _now < time) _now = time;
}

void LevelPlayer::UseBoosters(bool firstLook) {
    if (!_model->boosters) return;
    if (firstLook) _play->Activate("x2", _now);
    if (Multiplier() >= _model->freezeAt) _play->Activate("freeze", _now);
}

// ---- a pick ----

LevelPlayer::Pick LevelPlayer::Plan() {
    const Board& board = _play->GetBoard();
    // The rules' codes of the values: the ones of a pattern are its bits.
    const auto& codes = board.Codes();
    const Board::Code pair = board.PairCode();
    const int tileSize = _level->tileSize;
    // One look over the board sorts its tiles: the specials, the pair's two
    // and, of the others, how many there are of each number of ones (what
    // the glance tells apart). The tiles themselves are listed only when a
    // pick needs them.
    // The counts follow the board: a slot whose tile has changed since the
    // last look moves its tile from one count to another.
    if (_seen.size() != codes.size()) {
        _seen.assign(codes.size(), Board::EmptyCode);
        _ones.assign(codes.size(), 0);
        std::fill(_hist.begin(), _hist.end(), 0);
        _ordinaryCount = 0;
    }
    int* hist = _hist.data();
    int pairSlots[2] = {-1, -1};
    int pairsSeen = 0;
    int joker = -1, bomb = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Board::Code code = codes[i];
        const int slot = static_cast<int>(i);
        if (code != _seen[i]) {
            if (Board::IsPattern(_seen[i])) {
                --hist[_ones[i]];
                --_ordinaryCount;
            }
            _seen[i] = code;
            _ones[i] = Board::OnesOf(code);
            if (Board::IsPattern(code)) {
                ++hist[_ones[i]];
                ++_ordinaryCount;
            }
        }
        if (code == pair) {
            pairSlots[pairsSeen++ & 1] = slot;
        } else if (code == Board::JokerCode) {
            joker = slot;
        } else if (code == Board::BombCode) {
            bomb = slot;
        }
    }
    const int ordinaryCount = _ordinaryCount;
    const int pairOnes = Board::OnesOf(pair);
    const char* alikePair = &_lookAlike[static_cast<size_t>(pairOnes * (_cells + 1))];
    // Every tile of a count that looks like the pair's, but the pair's own two.
    int alikeCount = -2;
    for (int o = 0; o <= _cells; ++o) alikeCount += alikePair[o] * hist[o];

    Pick p;
    p.watchHint = Uniform() < _model->hintNotice;
    // The specials stand out at once.
    if (joker >= 0 && ordinaryCount > 0) {
        p.kind = Kind::Joker;
        p.time = p.mean = _model->orient;
        p.first = joker;
        std::vector<int>& ordinary = _ordinary;
        ordinary.clear();
        for (size_t i = 0; i < codes.size(); ++i)
            if (Board::IsPattern(codes[i])) ordinary.push_back(static_cast<int>(i));
        p.second = ordinary[_rng.Index(ordinary.size())];
        return p;
    }
    if (bomb >= 0 && Multiplier() < _model->bombBelow) {
        p.kind = Kind::Bomb;
        p.time = p.mean = _model->orient;
        p.first = bomb;
        return p;
    }

    if (pairsSeen != 2) throw std::runtime_error("the board does not show its pair on two tiles");
    const int lookAlikes = alikeCount + 2;
    const std::vector<int>& refilled = board.Hidden();
    if (!refilled.empty() && Uniform() < _model->cue) {
        // The refill cue: the refilled tiles first, from a random one of them
        // on, each against its own look-alikes, until the pair's shows its twin.
        const size_t n = refilled.size();
        const size_t start = n > 1 ? _rng.Index(n) : 0;
        const int stride = _cells + 1;
        float compare = 0;
        bool found = false;
        for (size_t k = 0; k < n && !found; ++k) {
            const auto slot = static_cast<size_t>(refilled[(start + k) % n]);
            if (!Board::IsPattern(codes[slot])) continue;
            const int ones = _ones[slot];
            const char* alike = &_lookAlike[static_cast<size_t>(ones * stride)];
            int own = 0;
            for (int o = 0; o <= _cells; ++o) own += alike[o] * hist[o];
            found = codes[slot] == pair;
            compare += _model->CompareTime(_bits[static_cast<size_t>(ones)],
                                           found ? static_cast<float>(own) / 2 : static_cast<float>(own - 1));
        }
        // The glance shows how many look-alikes the refilled tiles have: the
        // cue is followed where it narrows the search, and the ordinary
        // search follows where it did not find the pair.
        const float l = static_cast<float>(lookAlikes);
        const float ordinary = _model->CompareTime(_bits[static_cast<size_t>(pairOnes)], l * (l - 1) / 4);
        if (!found) compare += ordinary;
        p.mean = _model->orient + _model->scanPerTile * static_cast<float>(ordinaryCount) +
                 std::min(compare, ordinary);
    } else {
        p.mean = _model->MeanFindTime(ordinaryCount, lookAlikes, _bits[static_cast<size_t>(pairOnes)]);
    }
    // A log-normal time of mean p.mean: its median is the mean × e^(-σ²/2).
    const float sigma = _model->spread;
    const float mu = std::log(p.mean) - sigma * sigma / 2;
    p.time = sigma > 0 ? std::exp(_rng.Normal(mu, sigma)) : p.mean;

    // A wrong pick takes two look-alikes, or, with too few of them, the
    // nearest densities besides.
    if (ordinaryCount - 2 >= 2 && Uniform() < _model->WrongChance(tileSize)) {
        std::vector<int>& wrong = _alike;
        std::vector<int>& rest = _others;
        wrong.clear();
        rest.clear();
        for (size_t i = 0; i < codes.size(); ++i) {
            const Board::Code code = codes[i];
            if (!Board::IsPattern(code) || code == pair) continue;
            (alikePair[Board::OnesOf(code)] != 0 ? wrong : rest).push_back(static_cast<int>(i));
        }
        if (wrong.size() < 2) {
            const size_t want = 2 - wrong.size();
            std::partial_sort(
                rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(want), rest.end(),
                [&](int a, int b) {
                    const int da = std::abs(Board::OnesOf(codes[static_cast<size_t>(a)]) - pairOnes);
                    const int db = std::abs(Board::OnesOf(codes[static_cast<size_t>(b)]) - pairOnes);
                    return da != db ? da < db : a < b;
                });
            wrong.insert(wrong.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(want));
        }
        p.kind = Kind::Wrong;
        p.time *= 0.3f + 0.6f * Uniform();
        // Fisher-Yates on the play's own stream: std::shuffle orders differently
        // in each standard library, and a level must balance alike everywhere.
        for (size_t i = wrong.size(); i > 1; --i) std::swap(wrong[i - 1], wrong[_rng.Index(i)]);
        p.first = wrong[0];
        p.second = wrong[1];
        return p;
    }
    p.kind = Kind::Pair;
    const bool swap = Uniform() < 0.5f;
    p.first = pairSlots[swap ? 1 : 0];
    p.second = pairSlots[swap ? 0 : 1];
    return p;
}

void LevelPlayer::Tap(int slot) {
    _play->Tap(slot, _now);
    AdvanceTo(_now + kFrame);
}

void LevelPlayer::Search() {
    const double start = _now;
    Pick p = Plan();
    // A player who asked for help watches for it.
    if (_play->IsActive("help")) p.watchHint = true;
    double target = start + p.time;
    bool seen = false;
    const bool special = p.kind == Kind::Joker || p.kind == Kind::Bomb;
    const double helpAt = start + _model->helpAfter * p.mean;

    while (_now < target - 1e-9) {
        double next = target;
        const double hint = p.watchHint && !seen ? _play->HintAt() : LevelPlay::kNever;
        next = std::min(next, std::max(hint, _now));
        const bool mayAskHelp = _model->boosters && !_helpUsed && !special;
        if (mayAskHelp) next = std::min(next, std::max(helpAt, _now));
        AdvanceTo(next);
        if (!Idle()) return;
        if (mayAskHelp && _now >= helpAt - 1e-9) {
            _helpUsed = true;
            if (_play->Activate("help", _now)) p.watchHint = true;
            continue;
        }
        if (!seen && p.watchHint && _now >= _play->HintAt() - 1e-9) {
            seen = true;
            const double answer = _now + _model->hintReaction;
            if (p.kind == Kind::Wrong) {
                // The wobble shows the pair before the wrong pick was made.
                const std::vector<int> slots = _play->GetBoard().HintSlots();
                p.kind = Kind::Pair;
                p.first = slots[0];
                p.second = slots[1];
                target = answer;
                ++_result.hinted;
            } else if (p.kind == Kind::Pair && answer < target) {
                target = answer;
                ++_result.hinted;
            }
        }
    }

    if (!Idle()) return;
    Tap(p.first);
    if (p.second < 0) {
        ++_result.bombs;
        return;
    }
    AdvanceTo(_now + _model->tapGap);
    if (!Idle()) return;
    Tap(p.second);
    if (p.kind == Kind::Joker) ++_result.jokers;
}

PlayResult LevelPlayer::Play(const Level& level, const PlayerModel& model, std::uint64_t seed) {
    _rng = QuickChance(seed ^ 0x5bd1e9955bd1e995ULL);
    _level = &level;
    _model = &model;
    _result = {};
    _helpUsed = false;
    _now = 0;
    if (level.tileSize * level.tileSize != _cells || model.weber != _weber) {
        // The glance depends on the grid and the model's number sense alone.
        _cells = level.tileSize * level.tileSize;
        _weber = model.weber;
        _lookAlike.assign(static_cast<size_t>((_cells + 1) * (_cells + 1)), 0);
        _bits.assign(static_cast<size_t>(_cells + 1), 0.0f);
        _hist.assign(static_cast<size_t>(_cells + 1), 0);
        for (int a = 0; a <= _cells; ++a) {
            _bits[static_cast<size_t>(a)] = PlayerModel::Bits(a, _cells);
            for (int b = 0; b <= _cells; ++b)
                _lookAlike[static_cast<size_t>(a * (_cells + 1) + b)] = model.LookAlike(b, a, _cells) ? 1 : 0;
        }
    }

    // A level the game would refuse is named with its reason here; plays of
    // one level one after another check it once.
    if (!_checked || !SameLevel(*_checked, level)) {
        _checked.reset();
        App::Entity::LevelCheck::Check(level, "level " + level.key);
        _checked = level;
    }
    _seen.clear();
    // One LevelPlay serves play after play (a new one would make all its lists again).
    _chance = QuickChance(seed);
    if (_kept)
        _kept->Restart(level, _chance, Panel(level, model.boosters ? 1 : 0), LevelPlay::Timings{});
    else
        _kept.emplace(level, _chance, Panel(level, model.boosters ? 1 : 0), LevelPlay::Timings{});
    LevelPlay& play = *_kept;
    _play = &play;

    double searchBegan = 0;
    int pairRun = 0, bonusRun = 0;
    LevelPlay::Observer observer;
    observer.showTiles = [&] { searchBegan = _now; };
    observer.success = [&](bool real) {
        if (!real) return;
        const float search = static_cast<float>(_now - searchBegan);
        ++_result.pairs;
        _result.searchTime += search;
        _result.minSearch = std::min(_result.minSearch, search);
        if (level.type == Level::Time) ++_result.timePairs;
        _result.maxPairRun = std::max(_result.maxPairRun, ++pairRun);
    };
    observer.fail = [&] {
        ++_result.wrongs;
        pairRun = 0;
    };
    observer.addBonus = [&](float add) {
        bonusRun = add != 0 ? bonusRun + 1 : 0;
        _result.maxBonusRun = std::max(_result.maxBonusRun, bonusRun);
    };
    observer.scored = [&](int score) { _result.maxTileScore = std::max(_result.maxTileScore, score); };
    observer.stepBonus = [&](const std::string& type) {
        if (type == "turn")
            ++_result.extraTurns;
        else if (type == "time")
            ++_result.extraSeconds;
        else
            ++_result.boostersWon;
    };
    observer.boosterUsed = [&](const std::string&) { ++_result.boostersUsed; };
    play.SetObserver(std::move(observer));

    auto name = [&] { return "level " + level.key + " (" + model.name + ")"; };
    play.Begin(_now);
    bool firstLook = true;
    const double limit = 7200;
    while (!play.IsOver()) {
        if (_now > limit) throw std::runtime_error(name() + ": the play did not end within two hours");
        if (!Idle()) {
            const double next = play.NextEvent(_now);
            if (next == LevelPlay::kNever) throw std::runtime_error(name() + ": the play stands still");
            AdvanceTo(next);
            continue;
        }
        UseBoosters(firstLook);
        firstLook = false;
        Search();
    }
    _result.score = play.ScoreValue();
    _result.stars = play.Stars();
    _result.playTime = static_cast<float>(_now);
    _play = nullptr;
    return _result;
}

}  // namespace LevelSim
