// The turn and time limits of a level as rules alone.
//
// Turns. Every success (a found pair, a joker pair, a bomb) uses one turn; a
// wrong pick costs nothing. Extra turns won as a step bonus (1, 2 or 3 with
// the chances 70, 20 and 10 %) are in flight until they land, and count only
// then; the level is over when the turns left plus those in flight reach 0.
//
// Time. The count runs down from the level's seconds once play begins. One
// time bonus is worth the level's hold time (2 s when it has none) times 1, 2
// or 3 (50, 30, 20 %), rounded up to whole seconds; when it lands the count
// starts again from the seconds shown (the seconds left, rounded up) plus the
// extra ones. The level is over when the count has run out and no extra
// seconds are in flight. The clock is passed in: seconds of the game clock.
#pragma once

#include "game/model/Chance.h"

namespace App::Model {

class TurnLimit {
  public:
    // The extra turns for a roll of 0..99.
    static int ExtraTurns(int roll);

    explicit TurnLimit(int turns = 0) : _value(turns) {}
    void EndTurn() { --_value; }
    // A step bonus "turn" won: the extra turns, now in flight.
    int Win(Chance& chance);
    void Fly(int extra) { _add += extra; }
    // Extra turns landed.
    void Land(int extra);
    bool IsOver() const { return _value + _add <= 0; }
    // Turns left (below 0 once used up with turns in flight) and in flight.
    int Value() const { return _value; }
    int Added() const { return _add; }
    // What the display shows: never below 0.
    int Shown() const { return _value < 0 ? 0 : _value; }

  private:
    int _value = 0;
    int _add = 0;
};

class TimeLimit {
  public:
    // The factor of a time bonus for a roll of 0..99: 1, 2 or 3.
    static int Factor(int roll);
    // The extra seconds of a bonus: factor × start in single precision, rounded up.
    static int ExtraSeconds(int factor, float start);
    // The seconds of one time bonus before its factor.
    static float BonusStart(float holdTime) { return holdTime > 0 ? holdTime : 2.0f; }

    TimeLimit() = default;
    TimeLimit(int seconds, float holdTime) : _seconds(seconds), _start(BonusStart(holdTime)) {}
    // Play begins at `now`.
    void Start(double now);
    // A step bonus "time" won: the extra seconds, now in flight.
    int Win(Chance& chance);
    void Fly(int extra) { _add += extra; }
    // Extra seconds landed at `now`.
    void Land(int extra, double now);
    double Left(double now) const;
    // The whole seconds shown: the seconds left rounded up.
    int Shown(double now) const;
    bool IsOver(double now) const;
    bool Running() const { return _running; }
    int Added() const { return _add; }
    float Start() const { return _start; }

  private:
    int _seconds = 0;
    float _start = 2.0f;
    int _add = 0;
    bool _running = false;
    double _from = 0;
    double _began = 0;
};

}  // namespace App::Model
