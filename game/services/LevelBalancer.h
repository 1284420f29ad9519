// Sets a generated level's star thresholds the way the shipped levels get
// theirs: the simulated players (game/balance: LevelPlayer with the player
// models) play the very record on the rules, and Balance proposes the
// thresholds from their scores for the level's place in the list. This is
// the one place the game calls the simulator from.
//
// The work comes in steps of a few plays, so that it can be spread over
// frames (LevelCatalogue gives it a small budget each frame) and never holds
// one up; `Finish` does it all at once (the command line's --print-level, the
// tests). Every play has its own seed made from the level's number, the model
// and the play's index, so the thresholds are the same however the work is
// cut into steps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/balance/PlayResult.h"
#include "game/balance/PlayerModel.h"
#include "game/entity/Level.h"

namespace LevelSim {
class LevelPlayer;
}

namespace App::Services {

class LevelBalancer {
  public:
    // Plays per player model: 480 a level beyond the first page (the average
    // and the strong player, the average at its slow end, the strong on the
    // level without luck). A chance measured on 120 plays has a
    // standard error of at most 4.6 %, inside the 6 % margin Propose keeps
    // from every bound (the report's default sample is 200).
    static constexpr int kPlays = 120;

    explicit LevelBalancer(Entity::Level level);
    ~LevelBalancer();
    LevelBalancer(LevelBalancer&&) noexcept;
    LevelBalancer& operator=(LevelBalancer&&) noexcept;

    // Plays up to `plays` more plays; answers how many it played (0 once done).
    // Throws std::runtime_error naming the level when the rules refuse it.
    int Step(int plays);
    bool Done() const;
    int PlaysLeft() const;
    // Plays every play left.
    void Finish();

    // The level with its thresholds (once Done), and why no thresholds keep
    // every bound with a margin (empty when they do).
    const Entity::Level& Result() const { return _level; }
    const std::string& Problem() const { return _problem; }
    // The best score of all the plays (once Done): a score the level gives.
    int TopScore() const { return _top; }

    // The whole of it for one level.
    static Entity::Level Balanced(const Entity::Level& level);
    // The seed of one play.
    static std::uint64_t PlaySeed(int levelId, int model, int play);

  private:
    void Propose();

    Entity::Level _level;
    std::unique_ptr<LevelSim::LevelPlayer> _player;
    std::vector<std::vector<LevelSim::PlayResult>> _plays;  // by model
    std::vector<LevelSim::PlayerModel> _models;             // made at the first play
    std::optional<Entity::Level> _plain;                    // the level without luck, for its player
    int _next = 0;                                          // plays played, over all models in turn
    std::string _problem;
    int _top = 0;
    bool _done = false;
    // A level no thresholds balance is changed and played again, at most
    // this often: without its extra seconds or turns (then its jokers) when
    // its three stars hang on luck, else with more time or turns.
    static constexpr int kMostEasings = 2;
    int _eased = 0;
};

}  // namespace App::Services
