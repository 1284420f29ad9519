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
// Two kinds of event share that interface:
// - `Event`, declared static on the class that raises it, is one per game: the
//   static member is only a key (immutable), and the engine that runs keeps
//   its listeners. A second engine (a test's, or one started inside another)
//   hears none of the first one's listeners, and they go when their engine
//   ends. Raised with no engine running, it has no listener; listening then
//   is a clear error. An `Event` is for static members only: its key is never
//   given again.
// - `InstanceEvent`, a member of one object (a widget's click, a window's own
//   closing), keeps its listeners itself.
// A subscription is the only way to listen: there is no id to remove by hand
// and no call that drops the listeners of others.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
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
// outlive its event (and the engine that kept the event's listeners).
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

namespace detail {

// One event's listeners, in the order they were added.
template <class... Args>
class Listeners final : public EventCore {
  public:
    using Handler = std::function<void(Args...)>;

    unsigned long long Push(Handler h) {
        const unsigned long long id = ++_nextId;
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(h)}));
        return id;
    }
    void RemoveId(unsigned long long id) override {
        for (auto& e : _entries)
            if (e->id == id) e->removed = true;
        Compact();
    }
    void RemoveAll() {
        for (auto& e : _entries) e->removed = true;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : _entries) n += e->removed ? 0 : 1;
        return n;
    }
    // `self` keeps the list alive through the raise even if a handler
    // destroys the object that owns the event, or ends its engine's run.
    static void Raise(const std::shared_ptr<Listeners>& self, Args... args) {
        auto snapshot = self->_entries;
        // The guard keeps the count right when a handler throws.
        struct Raising {
            Listeners* l;
            explicit Raising(Listeners* list) : l(list) { ++l->_raising; }
            ~Raising() {
                --l->_raising;
                l->Compact();
            }
        } raising(self.get());
        for (auto& e : snapshot)
            if (!e->removed) e->handler(args...);
    }

  private:
    struct Entry {
        unsigned long long id;
        Handler handler;
        bool removed = false;
    };
    void Compact() {
        if (_raising == 0)
            std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    unsigned long long _nextId = 0;
    int _raising = 0;
};

// The current engine's place for the listeners of the event with this key
// (empty until first listened to), or null when no engine runs. Kept with the
// engine (Engine.cpp).
std::shared_ptr<EventCore>* EngineEventList(size_t key);
// A key of its own for each `Event` made, never given twice.
size_t NewEventKey();

}  // namespace detail

// What both kinds of event offer; `Self` says where the listeners are.
template <class Self, class... Args>
class EventApi {
  public:
    using Handler = std::function<void(Args...)>;

    // Owned registrations.
    [[nodiscard]] Subscription Subscribe(Handler h) {
        std::shared_ptr<detail::Listeners<Args...>> list = Self::List(Me(), true);
        const unsigned long long id = list->Push(std::move(h));
        return {list, id};
    }
    // `object`'s method, for as long as the subscription lasts.
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* object, void (T::*method)(Args...)) {
        return Subscribe([object, method](Args... a) { (object->*method)(a...); });
    }

    bool HasHandlers() const { return Count() > 0; }
    size_t Count() const {
        auto list = Self::List(Me(), false);
        return list ? list->Count() : 0;
    }

    void Invoke(Args... args) {
        if (auto list = Self::List(Me(), false)) detail::Listeners<Args...>::Raise(list, args...);
    }
    void operator()(Args... args) { Invoke(args...); }

  protected:
    EventApi() = default;
    ~EventApi() = default;

  private:
    const Self& Me() const { return static_cast<const Self&>(*this); }
};

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> : public EventApi<Event<void(Args...)>, Args...> {
  public:
    Event() : _key(detail::NewEventKey()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

  private:
    friend class EventApi<Event, Args...>;
    using Listeners = detail::Listeners<Args...>;

    static std::shared_ptr<Listeners> List(const Event& e, bool make) {
        std::shared_ptr<EventCore>* place = detail::EngineEventList(e._key);
        if (!place) {
            if (make) throw std::logic_error("an event of the game is listened to with no engine running");
            return nullptr;
        }
        if (!*place) {
            if (!make) return nullptr;
            *place = std::make_shared<Listeners>();
        }
        return std::static_pointer_cast<Listeners>(*place);
    }

    const size_t _key;
};

template <class Signature>
class InstanceEvent;

template <class... Args>
class InstanceEvent<void(Args...)> : public EventApi<InstanceEvent<void(Args...)>, Args...> {
  public:
    InstanceEvent() = default;
    InstanceEvent(const InstanceEvent&) = delete;
    InstanceEvent& operator=(const InstanceEvent&) = delete;

  protected:
    // For the owner of the event, through a class of its own: a handler kept
    // for as long as this event lives (a widget's own wiring), and the end of
    // every listener at once (those not yet run in a raise under way are
    // skipped).
    void Keep(std::function<void(Args...)> h) { _list->Push(std::move(h)); }
    void EndAll() { _list->RemoveAll(); }

  private:
    friend class EventApi<InstanceEvent, Args...>;
    using Listeners = detail::Listeners<Args...>;

    static std::shared_ptr<Listeners> List(const InstanceEvent& e, bool) { return e._list; }

    std::shared_ptr<Listeners> _list = std::make_shared<Listeners>();
};

}  // namespace engine
