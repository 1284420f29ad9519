// Balancing one level by simulated plays.
#include "game/services/LevelBalancer.h"

#include <algorithm>
#include <cstdint>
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
// and the strong player everywhere.
const char* const kModels[] = {"first-time", "average", "strong"};
constexpr size_t kModelCount = 3;

size_t IndexOf(const Entity::Level& level) {
    return static_cast<size_t>(std::max(level.Id() - 1, 0));
}

bool Plays(const Entity::Level& level, size_t model) {
    return model != 0 || IndexOf(level) < static_cast<size_t>(LevelSim::Balance::kPage);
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
        _plays[model].push_back(_player->Play(_level, LevelSim::PlayerModel::Named(kModels[model]),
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
    _level.stars =
        LevelSim::Balance::Propose(_level, IndexOf(_level), _plays[0], _plays[1], _plays[2], _problem);
    _plays.clear();
    _player.reset();
    _done = true;
}

Entity::Level LevelBalancer::Balanced(const Entity::Level& level) {
    LevelBalancer balancer(level);
    balancer.Finish();
    return balancer.Result();
}

}  // namespace App::Services
