// The one live component of a kind in the engine that runs it: a manager that
// a scene places once and every other part reaches by its class.
//
//   static inline const engine::Singleton<MusicManager> instance;
//
//   void MusicManager::Awake() {
//       if (!instance.Claim(this)) return;  // a later one has removed itself
//       ...
//   }
//   if (auto* music = MusicManager::instance.Get()) music->PlayClip("ruby");
//
// The static member is only a name and holds nothing: the reference itself is
// kept by the current engine, in a service slot of its own type, so a second
// engine (a test's, or one started inside another) begins with none and never
// sees the first one's manager. The reference is checked: it answers null once
// the component is destroyed, so no manager clears it by hand.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
class Singleton {
  public:
    constexpr Singleton() = default;

    // The live one in the current engine, or null.
    T* Get() const {
        Engine* engine = Engine::TryCurrent();
        if (!engine) return nullptr;
        Slot* slot = engine->Find<Slot>();
        return slot ? slot->ref.Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // `component` becomes the one, whatever was before (a manager of a scene
    // that replaces the previous scene's).
    void Set(T* component) const { SlotOfCurrent().ref = component; }

    // The first one wins: `component` becomes the one unless another live one
    // exists, in which case its object is destroyed (the first stays the only
    // one) and the answer is false.
    bool Claim(T* component) const {
        Slot& slot = SlotOfCurrent();
        if (T* live = slot.ref.Get(); live && live != component) {
            SceneObject::Destroy(component->Object());
            return false;
        }
        slot.ref = component;
        return true;
    }

    // The live one; when there is none, one made on a new scene object named
    // `objectName` (its Awake claims the place).
    T& GetOrMake(const char* objectName) const {
        if (T* live = Get()) return *live;
        return *SceneObject::Create(objectName)->template AddComponent<T>();
    }

  private:
    struct Slot : Service {
        Ref<T> ref;
    };

    static Slot& SlotOfCurrent() {
        Engine* engine = Engine::TryCurrent();
        if (!engine) throw std::logic_error("a single manager is set with no engine running");
        return engine->Get<Slot>();
    }
};

}  // namespace engine
