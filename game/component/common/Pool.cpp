// The pool's queue of inactive copies.
#include "game/component/common/Pool.h"

#include <stdexcept>

namespace App::Component::Common {

void Pool::Awake() {
    // A pool on an object that was built inactive wakes only when first
    // activated, possibly after copies were generated into it: those stay.
    if (count > 0 && obj) Generate(obj, count);
}

void Pool::Generate(Template gamePoolObject, int countObjects) {
    obj = std::move(gamePoolObject);
    for (int i = 0; i < countObjects; ++i) Create(obj);
}

void Pool::Create(const Template& gamePoolObject) {
    if (!gamePoolObject) throw std::logic_error("pool '" + Object()->Name() + "' has no template");
    engine::SceneObject* copy = gamePoolObject();
    if (!copy) throw std::logic_error("the template of pool '" + Object()->Name() + "' made no object");
    Add(copy);
}

void Pool::Add(engine::SceneObject* gamePoolObject) {
    if (!gamePoolObject) return;
    // Taking back an object that is already waiting would hand it out twice.
    for (auto& waiting : _pool)
        if (waiting.Get() == gamePoolObject) return;
    gamePoolObject->SetParent(Object(), false);
    gamePoolObject->SetActive(false);
    _pool.emplace_back(gamePoolObject);
}

engine::SceneObject* Pool::Get() {
    // Objects destroyed while they waited in the queue are skipped.
    while (!_pool.empty() && !_pool.front()) _pool.pop_front();
    if (_pool.empty()) Create(obj);
    engine::SceneObject* next = _pool.front().Get();
    _pool.pop_front();
    next->SetActive(true);
    return next;
}

}  // namespace App::Component::Common
