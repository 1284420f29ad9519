// One simulated player at one level: hands the level to the game, loads the
// screen, and plays it to the end the way a person does: looks for the pair
// for as long as the player model says (watching for the hint wobble on the
// screen), taps the tiles through the engine's pointer, uses boosters as the
// model says, and lets the game resolve every pick. The game decides
// everything else: the board, the scoring, the multiplier, the limits, the
// specials and the step bonuses.
//
// Time. The engine runs on its virtual clock, so a play of a minute takes a
// few milliseconds. While a pick is being resolved, and for a moment after
// every pick, the frames are 1/60 s long, as on a phone, since the board's
// sequences wait frame by frame. While the player searches nothing waits on
// frames (the countdown, the multiplier's drain and every tween follow the
// clock exactly), so the search is skipped over in long frames, broken where
// the hint is due, so that the wobble is seen when it starts.
//
// Reproducible: a play is fixed by the level, the model and the seed (the
// game's random source and the player's own are both seeded from it).
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "game/entity/Level.h"
#include "tools/levelsim/PlayResult.h"
#include "tools/levelsim/PlayerModel.h"

namespace engine {
class Engine;
}

namespace App::Component::Game {
class GameField;
}
namespace App::Managers {
class GameManager;
}

namespace LevelSim {

class LevelPlayer {
  public:
    // `scene`: the scene to play on (the simulator's screen, or the level scene).
    explicit LevelPlayer(engine::Engine& engine, std::string scene);

    // Plays `level` once. Throws std::runtime_error naming the level when the
    // game does not start it or a play does not end.
    PlayResult Play(const App::Entity::Level& level, const PlayerModel& model, std::uint64_t seed);

    static constexpr float kFrame = 1.0f / 60.0f;
    // Seconds after a pick that run in frames of kFrame.
    static constexpr float kAfterPick = 0.3f;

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
    // Plays one pick from the current idle board; false when the level ended meanwhile.
    void Search();
    void Tap(int slot);
    void StepTo(double time);
    void Step(float dt);
    double Now() const;
    bool Idle() const;
    bool Over() const;
    bool PairWobbles() const;
    float Multiplier() const;
    void UseBoosters(bool firstLook);
    bool ActivateBooster(int type);
    float Uniform();

    engine::Engine& _engine;
    std::string _scene;

    // During a play.
    const App::Entity::Level* _level = nullptr;
    const PlayerModel* _model = nullptr;
    std::mt19937_64 _rng;
    App::Managers::GameManager* _manager = nullptr;
    App::Component::Game::GameField* _board = nullptr;
    PlayResult _result;
    double _armed = 0;  // when the hint wait last restarted
    bool _helpUsed = false;
    double _fineUntil = 0;
};

}  // namespace LevelSim
