// Static multicast events.
//
//   using SuccessAction = void();
//   static inline engine::Event<SuccessAction> OnSuccess;
//   OnSuccess.Add(this, &Turn::HandleSuccess);   // member handler, removable by (object, method)
//   auto id = OnSuccess.Add([]{ ... });          // free handler, removable by its id
//   OnSuccess();                                 // raise
//
// Handlers run in the order they were added. While the event is raised a
// handler may remove itself or any other: a removed handler that has not run
// yet is skipped, and handlers added during the raise first run at the next one.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long long;

    Id Add(Handler h) { return Push(std::move(h), nullptr, {}); }

    template <class T>
    Id Add(T* object, void (T::*method)(Args...)) {
        return Push([object, method](Args... a) { (object->*method)(a...); }, object, Key(method));
    }

    void Remove(Id id) {
        for (auto& e : _entries)
            if (e->id == id) e->removed = true;
        Compact();
    }

    // Removes the first registration of this object's method, like a delegate.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = Key(method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            auto& e = *it;
            if (!e->removed && e->object == object && e->method == key) {
                e->removed = true;
                break;
            }
        }
        Compact();
    }

    // Removes every handler of this object.
    void RemoveAllOf(const void* object) {
        for (auto& e : _entries)
            if (e->object == object) e->removed = true;
        Compact();
    }

    void Clear() {
        for (auto& e : _entries) e->removed = true;
        Compact();
    }

    bool HasHandlers() const {
        for (auto& e : _entries)
            if (!e->removed) return true;
        return false;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _entries) n += e->removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        auto snapshot = _entries;
        // The guard keeps the count right when a handler throws.
        struct Raising {
            Event* ev;
            explicit Raising(Event* e) : ev(e) { ++ev->_raising; }
            ~Raising() {
                --ev->_raising;
                ev->Compact();
            }
        } raising(this);
        for (auto& e : snapshot)
            if (!e->removed) e->handler(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    using MethodKey = std::vector<unsigned char>;
    struct Entry {
        Id id;
        Handler handler;
        const void* object;
        MethodKey method;
        bool removed = false;
    };

    template <class M>
    static MethodKey Key(M method) {
        MethodKey k(sizeof(M));
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    Id Push(Handler h, const void* object, MethodKey method) {
        Id id = ++_nextId;
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(h), object, std::move(method)}));
        return id;
    }

    void Compact() {
        if (_raising == 0)
            std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    Id _nextId = 0;
    int _raising = 0;
};

}  // namespace engine
