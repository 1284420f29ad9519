// One level's play on the rules alone: taps, successes, the multiplier bar,
// boosters, step bonuses in flight and the limits, on a clock passed in.
#include "game/model/LevelPlay.h"

#include <algorithm>
#include <utility>

#include "game/model/Multiplier.h"

namespace App::Model {

// The board needs a source to be built at all; Restart then sets everything, so a new play and a
// restarted one cannot differ. The source is kept by pointer and must outlive the play.
LevelPlay::LevelPlay(const Level& level, Chance& chance, std::vector<BoosterSlot> boosters, Timings timings)
    : _chance(&chance), _board(chance) {
    Restart(level, chance, std::move(boosters), timings);
}

void LevelPlay::Restart(const Level& level, Chance& chance, std::vector<BoosterSlot> boosters,
                        Timings timings) {
    // Every member as a new play has it (the lists keep their room).
    _level = level;
    _chance = &chance;
    _board.Restart(chance, level);
    _score = Score(level.pairScore, level.tileScore, level.stars);
    _turns = TurnLimit(level.turn);
    _time = TimeLimit(level.time, level.bonusHoldTime);
    _timings = timings;
    _observer = {};
    _boosters = std::move(boosters);
    // Runs parallel to `_boosters`, index by index: IsActive and Activate read both lists with the
    // same index.
    _steps.assign(_boosters.size(), 0);
    _flights.clear();
    _started = false;
    _over = false;
    _resolving = false;
    _resolvedAt = 0;
    _armed = 0;
    _x2 = false;
    _drainTime = 0;
    _draining = false;
    _drainBegan = 0;
    _drainFrom = 1.0f;
    _barStill = 0.0f;
    _frozen = false;
    _refillAt = kNever;

    std::vector<std::string> keys;
    for (const auto& b : _boosters) keys.push_back(b.key);
    _board.SetBoosters(keys);

    _hasBar = level.hasBonus;
    _bonus = level.hasBonus && level.bonusStartValue > 0 ? level.bonusStartValue : 1.0f;
    _startValue = _value = level.bonusStartValue;
    const float share =
        std::clamp(Multiplier::HoldShare(level.bonusHoldTime, level.bonusDownTime), 0.0f, 1.0f);
    // With 2 s of hold and 8 s of down time the share is 0.2 and the mark 0.8: the bar takes the
    // first 2 of its 10 s to fall that far.
    _holdMark = Multiplier::HoldMark(1.0f, share);
    _drainTime = level.bonusHoldTime + level.bonusDownTime;
}

// ---- the multiplier bar ----

float LevelPlay::BarAt(double now) const {
    // While the bar stands, the clock plays no part. While it drains, the position is worked out
    // from the start time, so nothing has to be updated between calls: 4 s into a 10 s drain gives
    // 0.6.
    if (!_draining) return _barStill;
    if (!(_drainTime > 0)) return 0;
    const double done = (now - _drainBegan) / _drainTime;
    return done >= 1 ? 0.0f : static_cast<float>(_drainFrom * (1 - done));
}

void LevelPlay::BarPause(double now) {
    if (!_draining) return;
    // The position has to be read before the flag is cleared, since BarAt would then give back the
    // old `_barStill`.
    _barStill = BarAt(now);
    _draining = false;
    // A paused drain goes on from where it stood, at its own pace.
    _drainFrom = _barStill;
}

void LevelPlay::BarPlay(double now) {
    _frozen = false;
    // While a refill is waiting the drain must not start here: Update starts it when the full wait
    // ends.
    if (_draining || !(_barStill > 0) || _refillAt != kNever) return;
    // The remaining drain runs for the share of the time it had left.
    _draining = true;
    const double left = _drainFrom > 0 ? static_cast<double>(_barStill) : 0;
    // Puts the start back in time as if the drain had run from full. Paused at 0.6 of a 10 s
    // drain, it began 4 s before `now`, so BarAt gives 0.6 at once and 0 after 6 s more.
    _drainBegan = now - (1 - left) * _drainTime;
    _drainFrom = 1.0f;
}

void LevelPlay::BarKill(double now) {
    _barStill = BarAt(now);
    _draining = false;
}

void LevelPlay::BarRefill(double now) {
    _frozen = false;
    // A multiplier of 0 or less is off: the bar is left as it stands and no refill is set.
    if (!(_value > 0)) return;
    _draining = false;
    _barStill = 1.0f;
    _refillAt = now + _timings.barFull;
}

void LevelPlay::SetBonusValue(float value) {
    _value = value;
    _startValue = value;
}

float LevelPlay::Multiplier(double now) const {
    if (!_hasBar || !(_value > 0)) return 1.0f;
    // A value of 3 with the mark at 0.8 and the bar at 0.4 gives (3 - 1) * 0.5 + 1 = 2.
    return Multiplier::ValueAt(BarAt(now), _holdMark, _startValue);
}

// ---- play ----

void LevelPlay::Begin(double now) {
    _board.Fill();
    _board.DrawShowOrder();
    if (_observer.showTiles) _observer.showTiles();
    _started = true;
    _armed = now;
    // Has to come before CheckOver, because a time limit that is not running counts as over.
    if (_level.type == Level::Time) _time.Start(now);
    if (_hasBar) BarRefill(now);
    // A turn level that starts with no turns ends here, before the first tap.
    CheckOver(now);
}

LevelPlay::BoosterSlot* LevelPlay::Slot(const std::string& key) {
    for (auto& b : _boosters)
        if (b.key == key) return &b;
    return nullptr;
}

bool LevelPlay::IsActive(const std::string& key) const {
    for (size_t i = 0; i < _boosters.size(); ++i)
        if (_boosters[i].key == key) return _steps[i] > 0;
    return false;
}

bool LevelPlay::Activate(const std::string& key, double now) {
    Update(now);
    if (!Idle()) return false;
    for (size_t i = 0; i < _boosters.size(); ++i) {
        BoosterSlot& b = _boosters[i];
        if (b.key != key) continue;
        if (_steps[i] > 0 || b.stock == 0) return false;
        --b.stock;
        _steps[i] = b.turns;
        if (_observer.boosterUsed) _observer.boosterUsed(key);
        if (key == "freeze") {
            _frozen = true;
            BarPause(now);
        } else if (key == "help") {
            // The shorter wait counts from the activation, not from the last tap.
            _armed = now;
        }
        return _steps[i] > 0;
    }
    return false;
}

void LevelPlay::CountBoostersDown() {
    for (int& step : _steps) step = step - 1 <= 0 ? 0 : step - 1;
}

double LevelPlay::HintAt() const {
    if (!Idle()) return kNever;
    const float wait = _board.HintWait(IsActive("help"));
    return wait < 0 ? kNever : _armed + wait;
}

Board::TapResult LevelPlay::Tap(int slot, double now) {
    // Whatever fell due before the tap takes effect first, so a tap after the count ran out finds
    // the level over and is refused.
    Update(now);
    if (!Idle()) return {};
    const Board::TapResult tap = _board.Tap(slot);
    switch (tap.kind) {
        case Board::TapKind::Ignored:
            // Returns before `_armed` is set, so an ignored tap does not put off the hint.
            return tap;
        case Board::TapKind::Select:
        case Board::TapKind::Unselect:
            break;
        case Board::TapKind::Fail:
            CountBoostersDown();
            if (_hasBar) {
                BarKill(now);
                if (_value > 0) {
                    _bonus = 1;
                    // The bar is full again after a wrong pick, but at 1: a pair found at once
                    // scores with 1 and raises the multiplier to 2.
                    SetBonusValue(1);
                    BarRefill(now);
                }
            }
            if (_observer.fail) _observer.fail();
            break;
        case Board::TapKind::Pair:
        case Board::TapKind::Bomb:
            Success(tap.kind == Board::TapKind::Pair && tap.isRealPair, now);
            break;
    }
    _armed = now;
    return tap;
}

void LevelPlay::Success(bool isRealPair, double now) {
    if (const std::string bonus = _board.TakeStepBonus(); !bonus.empty()) {
        if (_observer.stepBonus) _observer.stepBonus(bonus);
        // Only the limit the level has takes its bonus; a booster is won
        // from the panel's own keys only.
        if (bonus == "turn" && _level.type == Level::Turn)
            _flights.push_back({now + _timings.flight, bonus, _turns.Win(*_chance)});
        else if (bonus == "time" && _level.type == Level::Time)
            _flights.push_back({now + _timings.flight, bonus, _time.Win(*_chance)});
        else if (bonus != "turn" && bonus != "time")
            _flights.push_back({now + _timings.flight, bonus, 1});
    }
    if (_observer.success) _observer.success(isRealPair);
    // Turns won above are already counted as in flight, so a last turn that wins 2 leaves 0 + 2
    // and the level goes on until they land and are used.
    if (_level.type == Level::Turn) _turns.EndTurn();

    _resolving = true;
    _resolvedAt = now + _timings.resolve;
    const bool bonusPair = _board.DropPair();
    // Read before CountBoostersDown, so the success that uses up the last x2 turn is still
    // doubled.
    _x2 = IsActive("x2");
    if (_hasBar) {
        BarPause(now);
        if (_value > 0) {
            if (!bonusPair) {
                // A bomb that missed the pair: its tiles score without
                // multiplier and the drain goes on where it stood.
                _bonus = 1;
                BarPlay(now);
            } else {
                // The pair scores with the multiplier as it has fallen, and the increment counts
                // only from the next one. From 3, with the bar at 0.4 and the mark at 0.8, this
                // pair scores with 2 and the next value is 2.5. Both readings must come before
                // BarRefill sets the bar to full.
                const float v = Multiplier(now);
                _bonus = v;
                const float increment = Multiplier::Increment(BarAt(now), _holdMark);
                if (_observer.addBonus) _observer.addBonus(increment);
                SetBonusValue(v + increment);
                BarRefill(now);
            }
        }
    }
    CountBoostersDown();

    // The refill leaves the freed slots' scores as they are.
    const std::vector<Board::ScoreType>& types = _board.HiddenScore();
    _board.Refill();
    for (Board::ScoreType type : types) {
        if (type == Board::ScoreType::Empty) continue;
        const int points = _score.Add(type == Board::ScoreType::Pair, _bonus, _x2);
        if (_observer.scored) _observer.scored(points);
    }
}

void LevelPlay::CheckOver(double now) {
    // Nothing ends while a success resolves; Update asks again once it has.
    if (!Idle()) return;
    if (_level.type == Level::Turn ? _turns.IsOver() : _time.IsOver(now)) _over = true;
}

// Handles due events one at a time, earliest first, each at its own time `t` and not at `now`, so
// one late call ends up where many small ones would. After a pair at 10 s with the default
// timings, Update(11) starts the drain at 10.2, resolves at 10.42 and lands a flight at 10.8. On a
// tie the resolve goes first, then the refill, then flights in list order.
void LevelPlay::Update(double now) {
    if (!_started || _over) return;
    for (;;) {
        // The earliest thing due by `now`.
        double t = kNever;
        int what = -1;
        if (_resolving && _resolvedAt <= now && _resolvedAt < t) {
            t = _resolvedAt;
            what = 0;
        }
        if (_refillAt <= now && _refillAt < t) {
            t = _refillAt;
            what = 1;
        }
        size_t flight = 0;
        for (size_t i = 0; i < _flights.size(); ++i)
            if (_flights[i].lands <= now && _flights[i].lands < t) {
                t = _flights[i].lands;
                what = 2;
                flight = i;
            }
        if (what < 0) break;
        // The count runs out before what comes next.
        if (Idle() && _level.type == Level::Time && _time.Running() && _flights.empty() &&
            _time.Left(t) <= 0) {
            // If the count reached 0 by `t`, the level ends here and the event at `t` is not
            // carried out.
            CheckOver(t);
            if (_over) return;
        }
        if (what == 0) {
            _resolving = false;
            // The hint wait starts again when the success has resolved, not at the tap that made
            // it.
            _armed = t;
            if (_observer.showTiles) _observer.showTiles();
        } else if (what == 1) {
            // Cleared so that the loop does not pick the same refill again and BarPlay is no
            // longer held back.
            _refillAt = kNever;
            _drainFrom = 1.0f;
            _drainBegan = t;
            // A freeze used during the full wait finds no drain to pause; it takes effect here,
            // and the bar stays at 1.
            _draining = !_frozen;
            _barStill = 1.0f;
        } else {
            // Copied because the erase below destroys the entry.
            const Flight f = _flights[flight];
            _flights.erase(_flights.begin() + static_cast<std::ptrdiff_t>(flight));
            if (f.type == "turn")
                _turns.Land(f.amount);
            else if (f.type == "time")
                _time.Land(f.amount, t);
            else if (BoosterSlot* slot = Slot(f.type))
                slot->stock += f.amount;
        }
        CheckOver(t);
        if (_over) return;
    }
    // Catches a count that ran out after the last event but by `now`.
    CheckOver(now);
}

double LevelPlay::NextEvent(double now) const {
    if (!_started || _over) return kNever;
    // Only what lies ahead: what is due now has been brought about by Update.
    double t = kNever;
    auto consider = [&t, now](double at) {
        // An event at exactly `now` is left out, so a caller stepping from event to event moves
        // forward each time.
        if (at > now && at < t) t = at;
    };
    if (_resolving) consider(_resolvedAt);
    consider(_refillAt);
    for (const Flight& f : _flights) consider(f.lands);
    // A flight may still add seconds, so the end of the count is foreseen only when none is under
    // way.
    if (_level.type == Level::Time && _time.Running() && _flights.empty()) consider(now + _time.Left(now));
    return t;
}

}  // namespace App::Model
