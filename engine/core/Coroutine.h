// Timed sequences as C++20 coroutines.
//
// A `Task` is a lazily started coroutine. Awaiting a task from another task runs
// it at once, inline, and the awaiting task goes on when it finishes. Handing a
// task to `Component::StartCoroutine` makes it a sequence of its own: it runs at
// once up to its first wait, and the engine resumes it once per frame, in the
// sequences phase, when what it waits for has come about. A sequence is owned
// by the component that started it and is destroyed with it (or when that
// component's object is deactivated); destroying a sequence destroys the whole
// chain of frames, so clean-up that must run on a stop belongs in a scope guard.
//
// A sequence also ends with every component whose code it runs: a member
// coroutine's frame records its component (the coroutine's first parameter,
// `*this`), and when that component is destroyed, every sequence whose chain
// of frames holds such a frame (the started task, or a task it awaits inline)
// is destroyed before the component is freed. `owner->StartCoroutine(
// effect->Show())` thus ends with the owner and with the effect.
//
// Every wait parks the sequence until a later frame: a wait never finishes in
// the frame in which it started.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& promise = h.promise();
            if (promise.awaiting) promise.awaiting->awaited = {};
            auto next = promise.continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        // The component whose code this frame runs: the coroutine's first
        // parameter when it is a component (`*this` of a member coroutine).
        const Component* component = nullptr;
        // The chain of frames of a sequence: the task this frame awaits
        // inline now, and the frame that awaits this one.
        Handle awaited;
        promise_type* awaiting = nullptr;

        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&... /*rest*/) {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>) component = &first;
        }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    Handle RawHandle() const { return _h; }
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }

    // Awaiting a task runs it inline.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        _h.promise().continuation = awaiting;
        _h.promise().awaiting = &awaiting.promise();
        awaiting.promise().awaited = _h;
        return _h;
    }
    void await_resume() const {
        if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
    }

  private:
    Handle _h;
};

// The state of one running sequence. Held through `Coroutine` handles; the
// engine keeps the list of those still running.
struct SequenceState {
    Task root;
    std::string name;
    Component* owner = nullptr;
    std::coroutine_handle<> parked;  // innermost frame, waiting
    std::function<bool()> ready;     // what it waits for
    unsigned long long parkedFrame = 0;
    bool done = false;
    bool running = false;
    bool stopRequested = false;

    // Whether a frame of the chain (from the started task to the innermost
    // awaited one) runs code of `c`.
    bool Runs(const Component* c) const {
        if (done || !root.Valid()) return false;
        for (const Task::promise_type* p = &root.RawHandle().promise(); p;
             p = p->awaited ? &p->awaited.promise() : nullptr)
            if (p->component == c) return true;
        return false;
    }
};

// A handle to a started sequence: it can be waited on or stopped.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<SequenceState> s) : _s(std::move(s)) {}
    bool IsRunning() const { return _s && !_s->done; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<SequenceState>& State() const { return _s; }
    bool operator==(const Coroutine& o) const { return _s == o._s; }

    // co_await a started sequence: go on once it has finished or been stopped.
    struct Awaiter;
    Awaiter operator co_await() const;

  private:
    std::shared_ptr<SequenceState> _s;
};

// Parks the running sequence until `ready` answers true on a later frame.
struct Wait {
    std::function<bool()> ready;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct Coroutine::Awaiter : Wait {};

// Game-clock seconds (stand still while the time scale is 0).
Wait WaitForSeconds(float seconds);
// Unscaled seconds of real time.
Wait WaitForSecondsRealtime(float seconds);
// The next frame.
Wait NextFrame();
Wait WaitUntil(std::function<bool()> condition);
Wait WaitWhile(std::function<bool()> condition);

}  // namespace engine
