// A checked reference: holds a pointer to a scene object or component together
// with a weak token of its lifetime, and answers false once the target has been
// destroyed. "if the bonus slider still exists" is a real test, never a dangling
// pointer.
#pragma once

#include <memory>

namespace engine {

// Owned by every scene object and component; destroying the owner resets it.
using LifeToken = std::shared_ptr<const int>;

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit from nullptr like a pointer
    template <class U>
    Ref(U* p)
        : _p(p), _life(p ? p->Life() : std::weak_ptr<const int>{}) {}  // NOLINT: implicit from a pointer
    template <class U>
    Ref(const Ref<U>& o) : _p(o.Get()), _life(o.Token()) {}  // NOLINT: implicit upcast

    T* Get() const { return _life.expired() ? nullptr : _p; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    const std::weak_ptr<const int>& Token() const { return _life; }

  private:
    T* _p = nullptr;
    std::weak_ptr<const int> _life;
};

}  // namespace engine
