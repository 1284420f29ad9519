// Advancing the tweens once per frame, on the right clock and in the right phase.
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace engine {

TweenManager::~TweenManager() {
    // Break the cycles of callbacks that hold their own tween's handle.
    for (auto& t : _tweens) t->Release();
    for (auto& t : _added) t->Release();
}

TweenManager& TweenManager::Current() {
    return Engine::Current().Get<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    (_walking ? _added : _tweens).push_back(std::move(tween));
}

void TweenManager::OnPhase(Phase phase) {
    if (phase == Phase::Tweens) Pass(false);
    if (phase == Phase::LateTweens) Pass(true);
}

void TweenManager::Pass(bool late) {
    Engine& engine = Engine::Current();
    const double scaled = engine.DeltaTime();
    const double unscaled = engine.UnscaledDeltaTime();
    ++_walking;
    // Indexing, not iterators: nothing is added to _tweens during the walk, but
    // the copy of each pointer keeps a tween alive while its callbacks run.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        const TweenCore& core = *_tweens[i];
        if (core.killed || core.parent || core.AdvancesLate() != late) continue;
        std::shared_ptr<TweenCore> t = _tweens[i];
        t->Advance(t->unscaled ? unscaled : scaled);
    }
    --_walking;
    if (!_walking) Compact();
}

void TweenManager::Compact() {
    std::vector<std::shared_ptr<TweenCore>> gone;
    std::erase_if(_tweens, [&gone](const std::shared_ptr<TweenCore>& t) {
        if (t->parent) return true;  // its sequence holds it now
        if (!t->killed) return false;
        gone.push_back(t);
        return true;
    });
    for (auto& t : _added) _tweens.push_back(std::move(t));
    _added.clear();
    for (auto& t : gone) t->Release();
}

void TweenManager::KillAll(bool complete) {
    ++_walking;
    auto snapshot = _tweens;
    for (auto& t : snapshot)
        if (!t->parent) t->Kill(complete);
    auto added = _added;
    for (auto& t : added)
        if (!t->parent) t->Kill(complete);
    --_walking;
    if (!_walking) Compact();
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : _tweens) n += (!t->killed && !t->parent) ? 1 : 0;
    for (auto& t : _added) n += (!t->killed && !t->parent) ? 1 : 0;
    return n;
}

}  // namespace engine
