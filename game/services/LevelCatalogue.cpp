// The generated levels: asked for, balanced a few plays a frame, kept.
#include "game/services/LevelCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "game/managers/GameManager.h"
#include "game/services/LevelGenerator.h"

namespace App::Services {

LevelCatalogue& LevelCatalogue::Current() {
    return engine::Engine::Current().Get<LevelCatalogue>();
}

const Entity::Level* LevelCatalogue::Find(int id) const {
    const auto it = _ready.find(id);
    return it == _ready.end() ? nullptr : &it->second;
}

void LevelCatalogue::Want(int id, bool soon) {
    if (!IsGenerated(id) || Ready(id) || _refused.count(id) > 0) return;
    const auto queued = std::find(_wanted.begin(), _wanted.end(), id);
    if (queued != _wanted.end()) {
        // Asked for again, sooner: it moves up, behind the level in the making.
        if (!soon || queued == _wanted.begin()) return;
        _wanted.erase(queued);
    } else if (!soon) {
        _wanted.push_back(id);
        return;
    }
    _wanted.insert(_wanted.begin() + (_balancer && !_wanted.empty() ? 1 : 0), id);
}

void LevelCatalogue::Keep(Entity::Level level) {
    const int id = level.Id();
    _ready.insert_or_assign(id, std::move(level));
    ++_version;
}

int LevelCatalogue::Work(int plays) {
    int played = 0;
    while (played < plays && !_wanted.empty()) {
        const int id = _wanted.front();
        if (Ready(id)) {
            _wanted.pop_front();
            continue;
        }
        try {
            if (!_balancer || _working != id) {
                _balancer = std::make_unique<LevelBalancer>(LevelGenerator::Make(id));
                _working = id;
            }
            played += _balancer->Step(plays - played);
        } catch (const std::exception& e) {
            // A level the rules refuse stays coming: told once, never retried
            // every frame.
            std::fprintf(stderr, "pairhunt: generated level %d cannot be balanced: %s\n", id, e.what());
            _refused.insert(id);
            _balancer.reset();
            _working = 0;
            _wanted.pop_front();
            continue;
        }
        if (_balancer->Done()) {
            Keep(_balancer->Result());
            _balancer.reset();
            _working = 0;
            _wanted.pop_front();
            OnLevelReady(id);
        }
    }
    return played;
}

const Entity::Level& LevelCatalogue::MakeNow(int id) {
    if (const Entity::Level* ready = Find(id)) return *ready;
    Keep(LevelBalancer::Balanced(LevelGenerator::Make(id)));
    return *Find(id);
}

void LevelCatalogue::OnPhase(engine::Phase phase) {
    // After the frame is drawn: what is left of the frame's time.
    if (phase != engine::Phase::Render) return;
    _playsLastFrame = 0;
    if (_wanted.empty()) return;
    engine::Engine& engine = engine::Engine::Current();
    // A level in play has its frames to itself: the work waits for the map,
    // the menus, a pause, a tutorial or the result windows.
    if (const auto* game = Managers::GameManager::instance.Get()) {
        using Status = Managers::GameManager::StatusList;
        const Status status = game->GetStatus();
        if ((status == Status::Start || status == Status::Pause) && !engine.ClockHeld()) return;
    }
    const double began = engine.RealtimeSinceStartup();
    // One play at a time, so the budget is looked at between plays (on a
    // virtual clock no time passes within a frame: the count alone stops it).
    while (_playsLastFrame < playsPerFrame && !_wanted.empty() &&
           engine.RealtimeSinceStartup() - began < frameBudget)
        _playsLastFrame += std::max(Work(1), 0);
}

}  // namespace App::Services
