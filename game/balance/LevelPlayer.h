// One simulated player at one level: plays the level on the game's rules
// (App::Model::LevelPlay) the way a person does: looks for the pair for as
// long as the player model says (watching for the hint wobble), taps the
// tiles, uses boosters as the model says. The rules decide everything else:
// the board, the scoring, the multiplier, the limits, the specials and the
// step bonuses.
//
// Time. The play has a clock of its own that jumps from one thing to the
// next: the end of a search, a tap, the end of a success, a flight landing,
// the hint, the count running out. Nothing is stepped frame by frame, so a
// play of a minute takes microseconds. Each tap takes one frame (1/60 s), as
// on a phone.
//
// Reproducible: a play is fixed by the level, the model and the seed (the
// rules' random source and the player's own are both seeded from it).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/balance/PlayResult.h"
#include "game/balance/PlayerModel.h"
#include "game/balance/QuickChance.h"
#include "game/entity/Level.h"
#include "game/model/LevelPlay.h"

namespace LevelSim {

class LevelPlayer {
  public:
    // Plays `level` once. Throws std::runtime_error naming the level when the
    // rules refuse it or a play does not end.
    PlayResult Play(const App::Entity::Level& level, const PlayerModel& model, std::uint64_t seed);

    static constexpr float kFrame = 1.0f / 60.0f;
    // The turns each booster lasts once activated (the booster catalogue's).
    static constexpr int kFreezeTurns = 3, kHelpTurns = 2, kX2Turns = 3;

  private:
    enum class Kind { Pair, Joker, Bomb, Wrong };
    struct Pick {
        Kind kind = Kind::Pair;
        float time = 0;   // seconds after the search began
        float mean = 0;   // the model's mean find time for this board
        int first = -1;   // slots to tap
        int second = -1;  // -1 for a bomb
        bool watchHint = false;
    };

    Pick Plan();
    // Plays one pick from the current idle board.
    void Search();
    void Tap(int slot);
    // Runs the play's clock to `time`, or less when the level ends first.
    void AdvanceTo(double time);
    bool Idle() const { return _play->Idle(); }
    float Multiplier() const { return _play->Multiplier(_now); }
    void UseBoosters(bool firstLook);
    float Uniform();

    // During a play.
    const App::Entity::Level* _level = nullptr;
    const PlayerModel* _model = nullptr;
    QuickChance _rng{0};
    App::Model::LevelPlay* _play = nullptr;
    double _now = 0;
    PlayResult _result;
    bool _helpUsed = false;

    // The planning's lists and counts, kept from one search to the next so
    // that a search allocates nothing, and the model's glance at the level's
    // grid worked out once per play: whether a count looks like another, the
    // bits of a count.
    std::vector<int> _ordinary, _alike, _others, _hist;
    // The codes of the board at the last look and their ones, slot by slot.
    std::vector<App::Model::Board::Code> _seen;
    std::vector<int> _ones;
    int _ordinaryCount = 0;
    // The rules' source and the play, kept from one play to the next.
    QuickChance _chance{0};
    std::optional<App::Model::LevelPlay> _kept;
    // The level last checked (the check is the game's, so it is not cheap).
    std::optional<App::Entity::Level> _checked;
    std::vector<char> _lookAlike;
    std::vector<float> _bits;
    int _cells = -1;
    float _weber = 0;
};

}  // namespace LevelSim
