// One level played on the rules alone, from the first fill to the end: the
// board, the score with the multiplier bar, the boosters on the panel, the
// step bonuses in flight and the turn or time limit, with the clock passed
// in (seconds of the game clock, never going back). The difficulty simulator
// and the fuzz target play levels on it; the level screen's components keep
// the same rules and add what is seen and heard.
//
// Time enters where the screen takes time: a success resolves for
// `Timings::resolve` seconds (its two short waits and the new tiles growing
// in), during which taps are refused and the level cannot end; extra turns,
// seconds and boosters won as step bonuses fly for `Timings::flight` seconds
// before they count; the multiplier bar stays full `Timings::barFull` seconds
// after each refill and then drains evenly over the level's hold and down
// times (App::Model::Multiplier). The hint starts on the pair its wait after
// the last tap or refill (Board::HintWait).
//
// Boosters: each one on the panel is active for its number of turns once
// activated (only while play waits for a tap); every success and every wrong
// pick counts an active booster down by one turn. Freeze stops the bar's
// drain until the next refill, help makes the hint come after 0.4 s, x2
// doubles the points of every removed tile.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/entity/Level.h"
#include "game/model/Board.h"
#include "game/model/Chance.h"
#include "game/model/Limits.h"
#include "game/model/Score.h"

namespace App::Model {

class LevelPlay {
  public:
    using Level = App::Entity::Level;

    struct Timings {
        float resolve = 0.42f;
        float flight = 0.8f;
        float barFull = 0.2f;
    };
    // A booster on the panel: its key and the turns it lasts once activated.
    struct BoosterSlot {
        std::string key;
        int turns = 0;
        int stock = 0;
    };
    // What happened, for those who count (each may be empty).
    struct Observer {
        std::function<void(bool isRealPair)> success;
        std::function<void()> fail;
        std::function<void(const std::string& type)> stepBonus;
        std::function<void(int points)> scored;
        std::function<void(float increment)> addBonus;
        std::function<void()> showTiles;
        std::function<void(const std::string& key)> boosterUsed;
    };

    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // Throws LevelError when the board cannot play `level`.
    LevelPlay(const Level& level, Chance& chance, std::vector<BoosterSlot> boosters, Timings timings);
    LevelPlay(const Level& level, Chance& chance) : LevelPlay(level, chance, {}, Timings{}) {}

    // A new play, of this level or another, on the same object: what a new
    // LevelPlay would be, without making its lists again (the simulator
    // plays thousands one after another). The observer is dropped.
    void Restart(const Level& level, Chance& chance, std::vector<BoosterSlot> boosters, Timings timings);

    void SetObserver(Observer observer) { _observer = std::move(observer); }

    // The first fill; play begins at `now` (the count starts, the bar fills).
    void Begin(double now);
    // Brings the play to `now`: resolves a success that is due, lands flights.
    void Update(double now);
    // The next moment after `now` at which something happens by itself (a
    // success resolved, a flight landing, the count running out), or kNever.
    double NextEvent(double now) const;

    // A tap on a slot at `now` (after Update(now)); Ignored while a success
    // resolves or once the level is over.
    Board::TapResult Tap(int slot, double now);
    // Activates a booster of the panel; false when it is not there, has no
    // stock, is already active or play is not waiting for a tap.
    bool Activate(const std::string& key, double now);
    bool IsActive(const std::string& key) const;

    // Play waits for a tap.
    bool Idle() const { return _started && !_over && !_resolving; }
    bool Resolving() const { return _resolving; }
    // The level is over (checked while play waits for a tap, as the screen does).
    bool IsOver() const { return _over; }
    // When the pair starts to wobble (the hint), or kNever.
    double HintAt() const;

    const Board& GetBoard() const { return _board; }
    const Level& GetLevel() const { return _level; }
    int ScoreValue() const { return _score.Value(); }
    int Stars() const { return _score.Star(); }
    int Goal() const { return _score.Goal(); }
    // The multiplier shown at `now` (1 on a level without it).
    float Multiplier(double now) const;
    const TurnLimit& Turns() const { return _turns; }
    const TimeLimit& Time() const { return _time; }
    const std::vector<BoosterSlot>& Boosters() const { return _boosters; }

  private:
    struct Flight {
        double lands;
        std::string type;
        int amount;
    };
    // The bar: a position from 1 (full) to 0 (empty).
    float BarAt(double now) const;
    void BarPause(double now);
    void BarPlay(double now);
    void BarKill(double now);
    void BarRefill(double now);
    void SetBonusValue(float value);
    void Success(bool isRealPair, double now);
    void CountBoostersDown();
    void CheckOver(double now);
    BoosterSlot* Slot(const std::string& key);

    // Restart sets every member below as a new play has it: a member added
    // here is set there too.
    Level _level;
    Chance* _chance;
    Board _board;
    Score _score;
    TurnLimit _turns;
    TimeLimit _time;
    Timings _timings;
    Observer _observer;
    std::vector<BoosterSlot> _boosters;
    std::vector<int> _steps;  // turns left of each booster
    std::vector<Flight> _flights;
    bool _started = false;
    bool _over = false;
    bool _resolving = false;
    double _resolvedAt = 0;
    double _armed = 0;  // when the hint wait last restarted

    // Multiplier.
    bool _hasBar = false;
    float _bonus = 1.0f;  // what the next pair scores with
    bool _x2 = false;
    float _value = 1.0f;  // the multiplier at the last refill
    float _startValue = 1.0f;
    float _holdMark = 0.0f;
    float _drainTime = 0.0f;
    // The drain: running from `_drainFrom` at `_drainBegan`, or standing at `_barStill`.
    bool _draining = false;
    double _drainBegan = 0;
    float _drainFrom = 1.0f;
    float _barStill = 0.0f;
    bool _frozen = false;
    double _refillAt = kNever;  // a refill's full wait ends then
};

}  // namespace App::Model
