// Balancing one level by simulated plays.
#include "game/services/LevelBalancer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "game/balance/Balance.h"
#include "game/balance/LevelPlayer.h"
#include "game/balance/PlayResult.h"
#include "game/balance/PlayerModel.h"
#include "game/model/SplitMix64.h"

namespace App::Services {

namespace {

// The players the bounds speak of: the first-time player on the first page
// only (later levels meet a player who has played the first), the average
// and the strong player everywhere; the first-time and the average player
// again at the slow end of their timing (the verdicts must hold there too),
// and the strong player on the level without its luck (three stars must come
// without random bonuses).
struct Player {
    const char* name;
    bool slow;
    bool plain;
};
constexpr Player kPlayers[] = {{"first-time", false, false}, {"average", false, false},
                               {"strong", false, false},     {"first-time", true, false},
                               {"average", true, false},     {"strong", false, true}};
constexpr size_t kModelCount = std::size(kPlayers);

size_t IndexOf(const Entity::Level& level) {
    return static_cast<size_t>(std::max(level.Id() - 1, 0));
}

bool Plays(const Entity::Level& level, size_t model) {
    return std::string_view(kPlayers[model].name) != "first-time" ||
           IndexOf(level) < static_cast<size_t>(LevelSim::Balance::kPage);
}

LevelSim::PlayerModel ModelOf(size_t model) {
    const LevelSim::PlayerModel& named = LevelSim::PlayerModel::Named(kPlayers[model].name);
    return kPlayers[model].slow ? named.AtEnd(LevelSim::PlayerModel::End::Slow) : named;
}

}  // namespace

LevelBalancer::LevelBalancer(Entity::Level level)
    : _level(std::move(level)), _player(std::make_unique<LevelSim::LevelPlayer>()), _plays(kModelCount) {
    // The plays take no part of the thresholds; until they are set the
    // record carries rising ones, as the rules' check asks of every level.
    _level.stars = {1, 2, 3};
    // The first model that plays goes first; a model that does not play is skipped.
    while (_next < static_cast<int>(kModelCount) * kPlays &&
           !Plays(_level, static_cast<size_t>(_next / kPlays)))
        _next += kPlays;
}

LevelBalancer::~LevelBalancer() = default;
LevelBalancer::LevelBalancer(LevelBalancer&&) noexcept = default;
LevelBalancer& LevelBalancer::operator=(LevelBalancer&&) noexcept = default;

std::uint64_t LevelBalancer::PlaySeed(int levelId, int model, int play) {
    Model::SplitMix64 mix(static_cast<std::uint64_t>(levelId) * 0x100000001b3ULL ^
                          (static_cast<std::uint64_t>(model) << 40) ^ static_cast<std::uint64_t>(play));
    mix();
    return mix();
}

bool LevelBalancer::Done() const {
    return _done;
}

int LevelBalancer::PlaysLeft() const {
    return _done ? 0 : static_cast<int>(kModelCount) * kPlays - _next;
}

int LevelBalancer::Step(int plays) {
    if (_done) return 0;
    const int id = _level.Id();
    int played = 0;
    const int all = static_cast<int>(kModelCount) * kPlays;
    while (played < plays && _next < all) {
        const size_t model = static_cast<size_t>(_next / kPlays);
        if (!Plays(_level, model)) {
            _next = static_cast<int>(model + 1) * kPlays;
            continue;
        }
        const int play = _next % kPlays;
        if (_models.empty())
            for (size_t m = 0; m < kModelCount; ++m) _models.push_back(ModelOf(m));
        if (kPlayers[model].plain && !_plain) _plain = LevelSim::Balance::Plain(_level);
        _plays[model].push_back(_player->Play(kPlayers[model].plain ? *_plain : _level, _models[model],
                                              PlaySeed(id, static_cast<int>(model), play)));
        _top = std::max(_top, _plays[model].back().score);
        ++_next;
        ++played;
    }
    if (_next >= all) Propose();
    return played;
}

void LevelBalancer::Finish() {
    while (!_done) Step(kPlays);
}

void LevelBalancer::Propose() {
    LevelSim::Balance::Plays plays;
    plays.firstTime = std::move(_plays[0]);
    plays.average = std::move(_plays[1]);
    plays.strong = std::move(_plays[2]);
    plays.firstTimeSlow = std::move(_plays[3]);
    plays.averageSlow = std::move(_plays[4]);
    plays.strongPlain = std::move(_plays[5]);
    std::string problem;
    unsigned missed = 0;
    const std::vector<int> stars =
        LevelSim::Balance::Propose(_level, IndexOf(_level), plays, problem, &missed);
    if (!problem.empty() && _eased < kMostEasings) {
        // No thresholds keep every bound for this level: it is changed as a
        // designer would change it and played again. When three stars hang
        // on luck, more time would only give the luck longer to pay: the
        // level loses its extra seconds or turns (the luck that lengthens a
        // play and so feeds the multiplier), then its jokers. Otherwise it
        // gets a little more time (or turns).
        ++_eased;
        const bool luck = (missed & LevelSim::Balance::kMissLuck) != 0;
        if (luck && (_level.chanceTime > 0 || _level.chanceTurn > 0)) {
            _level.chanceTime = _level.chanceTurn = 0;
        } else if (luck && _level.chanceJoker > 0) {
            _level.chanceJoker = 0;
        } else if (_level.type == Entity::Level::Time) {
            _level.time += std::max(5, _level.time / 6);
        } else {
            _level.turn += std::max(1, _level.turn / 6);
        }
        _plays.assign(kModelCount, {});
        _plain.reset();
        _top = 0;
        _next = 0;
        while (_next < static_cast<int>(kModelCount) * kPlays &&
               !Plays(_level, static_cast<size_t>(_next / kPlays)))
            _next += kPlays;
        return;
    }
    _problem = problem;
    _level.stars = stars;
    _plays.clear();
    _models.clear();
    _plain.reset();
    _player.reset();
    _done = true;
}

Entity::Level LevelBalancer::Balanced(const Entity::Level& level) {
    LevelBalancer balancer(level);
    balancer.Finish();
    return balancer.Result();
}

}  // namespace App::Services
