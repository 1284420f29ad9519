// The turn and time limits.
#include "game/model/Limits.h"

#include <cmath>

namespace App::Model {

int TurnLimit::ExtraTurns(int roll) {
    if (roll <= 69) return 1;
    if (roll <= 89) return 2;
    return 3;
}

int TurnLimit::Win(Chance& chance) {
    const int extra = ExtraTurns(chance.Roll(0, 100));
    Fly(extra);
    return extra;
}

void TurnLimit::Land(int extra) {
    // Moves the turns from in flight to left; the sum IsOver tests stays the same.
    _value += extra;
    _add -= extra;
}

int TimeLimit::Factor(int roll) {
    if (roll <= 49) return 1;
    if (roll <= 79) return 2;
    return 3;
}

int TimeLimit::ExtraSeconds(int factor, float start) {
    const float product = static_cast<float>(factor) * start;
    // A start of 2.5 s with factor 3 gives 7.5, so 8 seconds.
    return static_cast<int>(std::ceil(product));
}

void TimeLimit::Start(double now) {
    _running = true;
    _from = _seconds;
    _began = now;
}

int TimeLimit::Win(Chance& chance) {
    const int extra = ExtraSeconds(Factor(chance.Roll(0, 100)), _start);
    Fly(extra);
    return extra;
}

void TimeLimit::Land(int extra, double now) {
    _add -= extra;
    // Read before `_from` and `_began` change, as Shown depends on both. With 4.3 s left and 2
    // landing, the count restarts from 5 + 2 = 7.
    const int shown = _running ? Shown(now) : _seconds;
    _from = shown + extra;
    _began = now;
    _running = true;
}

double TimeLimit::Left(double now) const {
    if (!_running) return _seconds;
    const double left = _from - (now - _began);
    // Held at 0, so seconds that land after the count ran out are added in full.
    return left > 0 ? left : 0;
}

int TimeLimit::Shown(double now) const {
    return static_cast<int>(std::ceil(Left(now)));
}

bool TimeLimit::IsOver(double now) const {
    // Seconds in flight keep the level open even at 0.
    return (!_running || Left(now) <= 0) && _add == 0;
}

}  // namespace App::Model
