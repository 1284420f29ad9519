// A hold on the game clock.
//
// While any hold exists the game clock stands still: the effective time scale
// is 0, game-clock waits and tweens do not move, and real-time ones go on.
// A hold is a move-only token taken from the engine (`Engine::HoldClock`) or
// from a component (`Component::HoldClock`); it ends when it is released,
// assigned over, or destroyed, and one taken from a component also ends when
// that component is disabled or destroyed. Nothing else writes the clock's
// stop, so overlapping pop-ups, the pause window, the tutorial and the scene
// loader cannot undo one another: the clock runs again exactly when the last
// hold has ended.
#pragma once

#include <memory>
#include <string>

namespace engine {

class ClockHold {
  public:
    struct Entry {
        std::string name;
        bool active = true;
    };

    ClockHold() = default;  // holds nothing
    explicit ClockHold(std::shared_ptr<Entry> entry) : _entry(std::move(entry)) {}
    ClockHold(ClockHold&& o) noexcept = default;
    ClockHold& operator=(ClockHold&& o) noexcept {
        if (this != &o) {
            Release();
            _entry = std::move(o._entry);
        }
        return *this;
    }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;
    ~ClockHold() { Release(); }

    // Ends the hold (no effect when it has ended already).
    void Release() {
        if (_entry) _entry->active = false;
        _entry.reset();
    }
    bool Held() const { return _entry && _entry->active; }
    // The shared entry, for an owner that ends the hold with itself.
    std::weak_ptr<Entry> Shared() const { return _entry; }
    explicit operator bool() const { return Held(); }

  private:
    std::shared_ptr<Entry> _entry;
};

}  // namespace engine
