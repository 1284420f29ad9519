// Multicast events and the subscriptions that listen to them.
//
//   using SuccessAction = void();
//   static inline engine::Event<SuccessAction> OnSuccess;
//
//   // In a component's OnEnable: heard until the component is disabled or
//   // destroyed, with no removal to write by hand.
//   Listen(GameField::OnSuccess, &Turn::HandleSuccess);
//
//   // Anywhere else: an owned subscription that ends when it is destroyed.
//   engine::Subscription s = OnSuccess.Subscribe([] { ... });
//
//   OnSuccess();  // raise
//
// Handlers run in the order they were added. While the event is raised a
// handler may remove itself or any other: a removed handler that has not run
// yet is skipped, and handlers added during the raise first run at the next one.
//
// Every event is known to the engine: a new engine, and an ending one, empty
// all of them, so no listener of one run (or one test) is heard by the next.
// `Add(handler)` with `Remove(id)` remains for handlers whose lifetime is
// plain from where they are added (a scene's wiring of a button to its own
// object, a test's handler); a subscription is the safe form.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// What a subscription needs of an event: to take its handler away.
class EventCore {
  public:
    virtual ~EventCore() = default;
    virtual void RemoveId(unsigned long long id) = 0;
};

// An owned registration of one handler. Move-only; the handler is removed
// when the subscription is destroyed, reset or assigned over. It is safe to
// outlive its event.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<EventCore> core, unsigned long long id) : _core(std::move(core)), _id(id) {}
    Subscription(Subscription&& o) noexcept : _core(std::move(o._core)), _id(std::exchange(o._id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _core = std::move(o._core);
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto c = _core.lock(); c && _id) c->RemoveId(_id);
        _core.reset();
        _id = 0;
    }
    bool Active() const { return _id != 0 && !_core.expired(); }

  private:
    std::weak_ptr<EventCore> _core;
    unsigned long long _id = 0;
};

// The list of every event in the program, so an engine can empty them all.
class EventBase {
  public:
    EventBase() { All().push_back(this); }
    virtual ~EventBase() { std::erase(All(), this); }
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    virtual void Clear() = 0;
    static void ClearAll() {
        for (EventBase* e : All()) e->Clear();
    }

  private:
    static std::vector<EventBase*>& All() {
        static std::vector<EventBase*> all;
        return all;
    }
};

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> : public EventBase {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long long;

    Event() : _core(std::make_shared<Core>()) {}

    // Owned registrations.
    [[nodiscard]] Subscription Subscribe(Handler h) { return {_core, _core->Push(std::move(h))}; }
    // `object`'s method, for as long as the subscription lasts.
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* object, void (T::*method)(Args...)) {
        return Subscribe([object, method](Args... a) { (object->*method)(a...); });
    }

    Id Add(Handler h) { return _core->Push(std::move(h)); }
    void Remove(Id id) { _core->RemoveId(id); }

    void Clear() override {
        for (auto& e : _core->entries) e->removed = true;
        _core->Compact();
    }

    bool HasHandlers() const { return Count() > 0; }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _core->entries) n += e->removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        // The core stays alive through the raise even if a handler destroys
        // the object that owns this event.
        std::shared_ptr<Core> core = _core;
        auto snapshot = core->entries;
        // The guard keeps the count right when a handler throws.
        struct Raising {
            Core* c;
            explicit Raising(Core* core) : c(core) { ++c->raising; }
            ~Raising() {
                --c->raising;
                c->Compact();
            }
        } raising(core.get());
        for (auto& e : snapshot)
            if (!e->removed) e->handler(args...);
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    struct Entry {
        Id id;
        Handler handler;
        bool removed = false;
    };

    struct Core : EventCore {
        std::vector<std::shared_ptr<Entry>> entries;
        Id nextId = 0;
        int raising = 0;

        Id Push(Handler h) {
            Id id = ++nextId;
            entries.push_back(std::make_shared<Entry>(Entry{id, std::move(h)}));
            return id;
        }
        void RemoveId(Id id) override {
            for (auto& e : entries)
                if (e->id == id) e->removed = true;
            Compact();
        }
        void Compact() {
            if (raising == 0)
                std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
        }
    };

    std::shared_ptr<Core> _core;
};

}  // namespace engine
