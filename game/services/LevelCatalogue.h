// The levels past the shipped list, made on demand: a level is generated from
// its number (LevelGenerator) and balanced by simulated plays (LevelBalancer)
// before anything shows it, and kept in memory for the rest of the run.
//
// The work is spread over frames: screens say which levels they want
// (`Want`, the pages in sight and the next one), and each frame, after the
// frame's own work, the catalogue plays at most `playsPerFrame` plays and
// stops sooner when `frameBudget` seconds of real time are spent, so a frame
// never waits long for it, on one thread, in the browser too. While a level
// is being played (the game clock running) it does nothing. A level whose
// balance is not done yet is not there (`Find` answers nullptr): screens
// show it as coming, and look again when `Version` has moved on.
//
// It is an engine service: one per engine, made on first use, living as
// long as the engine and across every scene. A balanced level is kept for the
// run (all of them would take a few megabytes), but nothing holds its entries
// across frames: a record is looked up by number each time it is needed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/entity/Level.h"
#include "game/services/LevelBalancer.h"

namespace App::Services {

class LevelCatalogue : public engine::Service {
  public:
    // The last level the map goes on to.
    static constexpr int kLastLevel = 9999;

    using LevelReady = void(int id);
    // After a level's balance is done (in the frame's work).
    static inline engine::Event<LevelReady> OnLevelReady;

    // Settings: the most plays in one frame, and the real seconds after which
    // a frame's work stops (checked between plays). A play takes some 25 µs
    // on a desktop core, a few times that in a browser: a page of nine
    // (2,160 plays) is ready in a second or so, for a few milliseconds a frame.
    int playsPerFrame = 64;
    double frameBudget = 0.003;

    // The engine's catalogue.
    static LevelCatalogue& Current();

    // The first number that is generated (one past the shipped list).
    void SetFirst(int first) { _first = first; }
    int First() const { return _first; }
    bool IsGenerated(int id) const { return id >= _first && id <= kLastLevel; }

    // The balanced level `id`, or nullptr while it is not ready (or is not a
    // generated number). The pointer is good until the catalogue's next work.
    const Entity::Level* Find(int id) const;
    bool Ready(int id) const { return Find(id) != nullptr; }
    // Asks for level `id` (ignored when ready, already asked for, or not a
    // generated number): asked-for levels are made in the order asked;
    // `soon` puts it before the others.
    void Want(int id, bool soon = false);
    // Levels asked for and not ready yet.
    size_t Waiting() const { return _wanted.size(); }
    // Moves on with every ready level.
    std::uint64_t Version() const { return _version; }

    // Plays up to `plays` plays of the levels asked for; answers how many.
    int Work(int plays);
    // Makes level `id` now, whole (the command line, tools), and keeps it.
    const Entity::Level& MakeNow(int id);
    // The plays of the last frame's work (what a test counts).
    int PlaysLastFrame() const { return _playsLastFrame; }

    void OnPhase(engine::Phase phase) override;

  private:
    void Keep(Entity::Level level);

    int _first = 1;
    std::map<int, Entity::Level> _ready;
    std::set<int> _refused;
    std::deque<int> _wanted;
    // The level being balanced (the front of _wanted).
    int _working = 0;
    std::unique_ptr<LevelBalancer> _balancer;
    std::uint64_t _version = 0;
    int _playsLastFrame = 0;
};

}  // namespace App::Services
