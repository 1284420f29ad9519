// A simulated player's play of one level, on the rules alone.
#include "game/balance/LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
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

// The player's own draws, in whole-number steps from the play's stream: the
// standard distributions draw differently in each library (the browser
// build's differs from the desktop's), and a level's thresholds must come
// out the same wherever it is balanced.
float UniformOf(QuickChance& rng) {
    return static_cast<float>(rng() >> 40) * 0x1.0p-24f;  // [0, 1) in steps of 2^-24
}

// A normal draw (Marsaglia's polar method): only sqrt and log, which every
// library rounds alike.
float NormalOf(QuickChance& rng, float mean, float sigma) {
    for (;;) {
        const double u = static_cast<double>(rng() >> 11) * 0x1.0p-52 - 1.0;
        const double v = static_cast<double>(rng() >> 11) * 0x1.0p-52 - 1.0;
        const double s = u * u + v * v;
        if (s > 0 && s < 1) return mean + sigma * static_cast<float>(u * std::sqrt(-2.0 * std::log(s) / s));
    }
}

}  // namespace

float LevelPlayer::Uniform() {
    return UniformOf(_rng);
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
    std::vector<int>& ordinary = _ordinary;
    ordinary.clear();
    int joker = -1, bomb = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Board::Code code = codes[i];
        if (Board::IsPattern(code)) {
            ordinary.push_back(static_cast<int>(i));
        } else if (code == Board::JokerCode) {
            joker = static_cast<int>(i);
        } else if (code == Board::BombCode) {
            bomb = static_cast<int>(i);
        }
    }
    auto pick = [&](const std::vector<int>& from) { return from[_rng.Index(from.size())]; };

    Pick p;
    p.watchHint = Uniform() < _model->hintNotice;
    // The specials stand out at once.
    if (joker >= 0 && !ordinary.empty()) {
        p.kind = Kind::Joker;
        p.time = p.mean = _model->orient;
        p.first = joker;
        p.second = pick(ordinary);
        return p;
    }
    if (bomb >= 0 && Multiplier() < _model->bombBelow) {
        p.kind = Kind::Bomb;
        p.time = p.mean = _model->orient;
        p.first = bomb;
        return p;
    }

    std::vector<int>& pairSlots = _pairSlots;
    std::vector<int>& alike = _alike;
    std::vector<int>& others = _others;
    pairSlots.clear();
    alike.clear();
    others.clear();
    const int cells = _cells;
    const int pairOnes = Board::OnesOf(pair);
    const char* alikePair = &_lookAlike[static_cast<size_t>(pairOnes * (cells + 1))];
    for (int slot : ordinary) {
        const int o = Board::OnesOf(codes[static_cast<size_t>(slot)]);
        if (codes[static_cast<size_t>(slot)] == pair)
            pairSlots.push_back(slot);
        else if (alikePair[o] != 0)
            alike.push_back(slot);
        else
            others.push_back(slot);
    }
    if (pairSlots.size() != 2) throw std::runtime_error("the board does not show its pair on two tiles");
    const int lookAlikes = static_cast<int>(alike.size()) + 2;
    p.mean = _model->MeanFindTime(static_cast<int>(ordinary.size()), lookAlikes,
                                  _bits[static_cast<size_t>(pairOnes)]);
    // A log-normal time of mean p.mean: its median is the mean × e^(-σ²/2).
    const float sigma = _model->spread;
    const float mu = std::log(p.mean) - sigma * sigma / 2;
    p.time = sigma > 0 ? std::exp(NormalOf(_rng, mu, sigma)) : p.mean;

    // The look-alikes and the others are not needed after this: the wrong
    // pick is made from their lists themselves.
    std::vector<int>& wrong = alike;
    if (wrong.size() < 2 && !others.empty()) {
        // Too few look-alikes: the nearest densities are mixed up.
        std::vector<int>& rest = others;
        const size_t want = std::min(rest.size(), 2 - wrong.size());
        std::partial_sort(
            rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(want), rest.end(), [&](int a, int b) {
                const int da = std::abs(Board::OnesOf(codes[static_cast<size_t>(a)]) - pairOnes);
                const int db = std::abs(Board::OnesOf(codes[static_cast<size_t>(b)]) - pairOnes);
                return da != db ? da < db : a < b;
            });
        wrong.insert(wrong.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(want));
    }
    if (wrong.size() >= 2 && Uniform() < _model->WrongChance(tileSize)) {
        p.kind = Kind::Wrong;
        p.time *= 0.3f + 0.6f * Uniform();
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
        for (int a = 0; a <= _cells; ++a) {
            _bits[static_cast<size_t>(a)] = PlayerModel::Bits(a, _cells);
            for (int b = 0; b <= _cells; ++b)
                _lookAlike[static_cast<size_t>(a * (_cells + 1) + b)] = model.LookAlike(b, a, _cells) ? 1 : 0;
        }
    }

    // A level the game would refuse is named with its reason here.
    App::Entity::LevelCheck::Check(level, "level " + level.key);
    QuickChance chance(seed);
    LevelPlay play(level, chance, Panel(level, model.boosters ? 1 : 0), LevelPlay::Timings{});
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
    play.SetObserver(observer);

    const std::string name = "level " + level.key + " (" + model.name + ")";
    play.Begin(_now);
    bool firstLook = true;
    const double limit = 7200;
    while (!play.IsOver()) {
        if (_now > limit) throw std::runtime_error(name + ": the play did not end within two hours");
        if (!Idle()) {
            const double next = play.NextEvent(_now);
            if (next == LevelPlay::kNever) throw std::runtime_error(name + ": the play stands still");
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
