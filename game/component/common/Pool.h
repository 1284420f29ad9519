// A first-in first-out pool of inactive copies of one template. `Get` hands
// out the oldest copy, active, still a child of the pool (the caller re-parents
// and places it); `Add` takes an object back, deactivates it and queues it
// last. An empty pool makes a new copy on demand, so `Get` never fails while a
// template is set.
#pragma once

#include <deque>
#include <functional>

#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class Pool : public engine::Component {
  public:
    // A template: makes a fresh copy of its object tree and returns the root.
    using Template = std::function<engine::SceneObject*()>;

    // Settings: the template and the number of copies made at creation.
    Template obj;
    int count = 0;

    // Replaces the template and makes `countObjects` copies of it.
    void Generate(Template gamePoolObject, int countObjects);
    // Takes an object (back) into the pool: child of the pool, inactive, last.
    void Add(engine::SceneObject* gamePoolObject);
    // The oldest pooled object, activated; a new copy when the pool is empty.
    // Throws std::logic_error when the pool is empty and has no template.
    engine::SceneObject* Get();

    // Objects waiting in the pool.
    int Size() const { return static_cast<int>(_pool.size()); }

  protected:
    void Awake() override;

  private:
    void Create(const Template& gamePoolObject);

    std::deque<engine::Ref<engine::SceneObject>> _pool;
};

}  // namespace App::Component::Common
