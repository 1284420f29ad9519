// The engine: owns every scene object, the clocks, the running sequences and
// delayed calls, the registered scenes and the services (tweens, store, audio,
// rendering, ...), and runs one frame in a fixed order:
//
//   1. Input           services read the pointer and keys
//   2. Update          Start (first time) then Update of every live component
//                      (only components whose class has a per-frame hook are walked)
//   3. Sequences       delayed calls due, then sequences whose wait is over
//   4. Tweens          tweens on the game clock
//   5. LateUpdate      LateUpdate of every live component
//   6. LateTweens      unscaled tweens and tweens of the late phase
//   7. Destroy         deferred destruction, then a pending scene load step
//   8. Render          services draw the frame
//
// One engine exists at a time (the program's, or a test's); `Engine::Current()`
// reaches it. Time comes from a clock: the real one, or a virtual clock that a
// test advances by hand.
//
// Game code that throws inside the frame (a hook, a delayed call, a wait
// condition, a sequence, a service's phase, a scene builder) is contained: the
// failure is told on stderr, the frame goes on, and the engine keeps the text.
// An engine that ends with failures it was not told to expect hands them to
// the failure report, which the test programs set to fail the running test;
// a test that makes game code throw on purpose says so with `ExpectFailure`.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ClockHold.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class Phase { Input, Update, Sequences, Tweens, LateUpdate, LateTweens, Destroy, Render };

// A part of the engine that takes part in the frame and lives as long as it.
class Service {
  public:
    virtual ~Service() = default;
    virtual void OnPhase(Phase) {}
    // Called before the objects of a scene are destroyed by a scene load.
    virtual void OnSceneUnload() {}
};

struct EngineOptions {
    bool virtualClock = false;        // tests: time moves only when advanced
    bool headless = true;             // no window; rendering (if any) goes off screen
    std::filesystem::path dataDir;    // the per-user data folder (store, analytics log)
    std::filesystem::path assetsDir;  // the content folder the program names (empty: DefaultAssetsDir())
    std::optional<unsigned long long> seed;  // reproducible randomness when set
    float maxDeltaTime = 1.0f / 3.0f;        // a long stall counts as this much time
    bool analytics = true;                   // false: the analytics client reports itself switched off

    // The content folder when none is named: `assets` in the working folder.
    static std::filesystem::path DefaultAssetsDir();
};

// State of an asynchronous scene load.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    // Set when the load failed. An unknown name leaves the current scene as
    // it is; a builder that throws has what it made removed, and the scene
    // that was current is built again, so the player is back where they were.
    std::string error;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineOptions& Options() const { return _options; }

    // Frames.
    void Step();  // one frame, its length read from the clock
    // One frame of the given real length; on the virtual clock it also moves the clock.
    void Step(float realDelta);
    unsigned long long FrameCount() const { return _frame; }
    Phase CurrentPhase() const { return _phase; }

    // Clocks. The game clock runs at `TimeScale()`: 0 while any clock hold
    // exists, else the base scale (1 unless a test or a slow-motion effect set
    // another). Game code stops the clock only with a hold, never by writing
    // the scale.
    float TimeScale() const { return ClockHeld() ? 0.0f : _timeScale; }
    void SetTimeScale(float baseScale) { _timeScale = baseScale; }
    // Stops the game clock until the returned hold ends. `name` says who holds
    // it, for `ClockHolders()` and failure messages.
    [[nodiscard]] ClockHold HoldClock(std::string name);
    bool ClockHeld() const;
    // The names of the holds now in force, oldest first.
    std::vector<std::string> ClockHolders() const;
    float DeltaTime() const { return _delta; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float GameTime() const { return static_cast<float>(_time); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    // The same clocks at full precision, for waits and tweens.
    double GameTimeExact() const { return _time; }
    double UnscaledTimeExact() const { return _unscaledTime; }
    // Real seconds since the engine started: the virtual clock's reading in tests.
    double RealtimeSinceStartup() const;
    void AdvanceVirtualClock(double seconds) { _virtualNow += seconds; }

    // Quitting.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Scenes.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _scenes.count(name) > 0; }
    // The names of every registered scene, in name order.
    std::vector<std::string> SceneNames() const;
    // Starts replacing the current scene; the load happens at the end of this
    // frame and completes at the end of the next. An unknown name fails at once
    // (the returned load carries the error) and the current scene stays; a
    // builder that throws fails the load, which puts the scene that was current
    // back (see SceneLoad::error).
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the current scene at once (start-up and tests).
    void LoadScene(const std::string& name);
    const std::string& CurrentSceneName() const { return _sceneName; }

    // Services, created on first use.
    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto s = std::make_unique<T>();
        T& ref = *s;
        _serviceIndex[std::type_index(typeid(T))] = _services.size();
        _services.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* Find() {
        // Services are looked up many times a frame (a canvas asks for the
        // screen's size); the map compares type names, so each type's place
        // is remembered by a small number of its own.
        const size_t slot = ServiceSlot<T>();
        if (slot < _serviceSlots.size() && _serviceSlots[slot] != 0 &&
            _serviceSlots[slot] <= _services.size())
            return static_cast<T*>(_services[_serviceSlots[slot] - 1].get());
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        if (it == _serviceIndex.end()) return nullptr;
        if (slot >= _serviceSlots.size()) _serviceSlots.resize(slot + 1, 0);
        _serviceSlots[slot] = it->second + 1;
        return static_cast<T*>(_services[it->second].get());
    }
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        T& ref = *service;
        auto key = std::type_index(typeid(T));
        if (auto it = _serviceIndex.find(key); it != _serviceIndex.end()) {
            _services[it->second] = std::move(service);
        } else {
            _serviceIndex[key] = _services.size();
            _services.push_back(std::move(service));
        }
        return ref;
    }

    // Counts every change of the object tree that can change what a walk of
    // it finds: objects made, destroyed, moved or reordered, activated or
    // deactivated, components added, enabled, disabled or destroyed. A
    // service that keeps what it found in a walk walks again when it moved.
    unsigned long long TreeVersion() const { return _treeVersion; }
    void TreeChanged() { ++_treeVersion; }

    // Objects, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    std::vector<SceneObject*> Roots() const;

    // Sequences (used by Component and the wait awaiters).
    Coroutine StartSequence(Task task, Component* owner, std::string name);
    void StopSequence(const std::shared_ptr<SequenceState>& s);
    // The sequences `owner` started (StopAllCoroutines, a deactivation).
    void StopSequencesOf(const Component* owner);
    // The sequences `c` started and those that run its code: `c` is about
    // to be destroyed.
    void EndSequencesWith(const Component* c);
    SequenceState* RunningSequence() const { return _runningSequence; }
    size_t SequenceCount() const;  // sequences still running

    // Per-frame hooks: the bits of Component::_plainHooks, set by the base
    // class's own Start, Update and LateUpdate when a class does not override them.
    static constexpr unsigned char kHookStart = 1, kHookUpdate = 2, kHookLateUpdate = 4;
    // Puts a component that has just become live on the per-frame walk,
    // unless its class is known to have no per-frame hook left for it.
    void WatchFrameHooks(Component* c);
    // Components on the per-frame walk (tests, the debug overlay).
    size_t FrameComponentCount() const { return _frameComponents.size(); }
    // Runs one lifecycle hook of `c` (Awake, OnEnable, OnDisable, OnDestroy)
    // the way the frame runs updates: a failure is told on stderr and goes no
    // further, so the caller's bookkeeping (the enabling, the destruction and
    // freeing) goes on as if the hook had returned.
    static void RunHook(const char* what, Component* c, void (Component::*hook)());

    // Failures caught in the frame, in the words told on stderr, oldest first:
    // the first kKeptFailures of them (a hook that throws every frame of a long
    // run is not to fill the memory), and how many there were in all.
    static constexpr size_t kKeptFailures = 1000;
    const std::vector<std::string>& CaughtFailures() const { return _caught; }
    size_t CaughtCount() const { return _caughtCount; }
    // Tells a caught failure on stderr and keeps it (the frame loop's own
    // catches come here).
    void ReportCaught(std::string failure);
    // A caught failure whose text holds `part` is expected: the test made it.
    void ExpectFailure(std::string part) { _expected.push_back(std::move(part)); }
    // The caught failures that no `ExpectFailure` part covers.
    std::vector<std::string> UnexpectedFailures() const;
    // Called by an ending engine with its unexpected failures, when there are
    // any; none is set in the program. Returns the report it replaces.
    using FailureReport = void (*)(const std::vector<std::string>& unexpected);
    static FailureReport SetFailureReport(FailureReport report);

    // Delayed calls.
    void AddInvoke(const Component* owner, const std::string& name, float delay, std::function<void()> call);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string& name) const;

  private:
    friend class SceneObject;
    friend class Component;
    friend std::shared_ptr<EventCore>* detail::EngineEventList(size_t key);

    // A small number for each service type, the same in every engine.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    void Frame(float realDelta);
    void RunPhase(Phase p);
    void RunComponents(bool late);
    // The kHook bits learnt of the class of `c` (0 until anything is known).
    unsigned char& ClassHooks(Component* c);
    void RunSequences();
    void RunInvokes();
    void ResumeSequence(const std::shared_ptr<SequenceState>& s);
    void FlushDestroyed();
    void StepSceneLoad();
    void DoLoadScene(const std::string& name);
    // Destroys every object that is not kept across loads.
    void UnloadScene();
    SceneObject* Register(std::unique_ptr<SceneObject> obj);
    void DestroyNow(SceneObject* obj);

    EngineOptions _options;
    float _timeScale = 1.0f;
    mutable std::vector<std::weak_ptr<ClockHold::Entry>> _holds;
    Phase _phase = Phase::Input;
    unsigned long long _frame = 0;
    float _delta = 0, _unscaledDelta = 0;
    double _time = 0, _unscaledTime = 0;
    double _virtualNow = 0;
    double _lastStepReal = 0;
    std::chrono::steady_clock::time_point _start;
    bool _quitRequested = false;
    unsigned long long _nextSerial = 1;

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _pendingDestroy;
    std::vector<Component*> _pendingComponents;
    // The per-frame walk: live components whose class overrides a per-frame
    // hook (or is not yet known not to), kept in object creation order and
    // within an object in the order the components were added.
    struct FrameEntry {
        unsigned long long objectSerial, serial;
        Ref<Component> ref;
    };
    std::vector<FrameEntry> _frameComponents;
    bool _frameOrderDirty = false;
    // What each class of component was found to leave alone (kHook bits).
    std::map<std::type_index, unsigned char> _plainHooksOf;
    std::vector<std::shared_ptr<SequenceState>> _sequences;
    SequenceState* _runningSequence = nullptr;

    struct Invocation {
        const Component* owner;
        std::string name;
        float due;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Invocation>> _invokes;

    std::map<std::string, SceneBuilder> _scenes;
    std::string _sceneName;
    std::shared_ptr<SceneLoad> _pendingLoad;
    int _pendingLoadStage = 0;

    std::vector<std::unique_ptr<Service>> _services;
    std::map<std::type_index, size_t> _serviceIndex;
    // Service slot (ServiceSlot<T>) → place in _services + 1, or 0 when not yet looked up.
    std::vector<size_t> _serviceSlots;
    unsigned long long _treeVersion = 0;
    Engine* _previous = nullptr;
    // The listeners of the game's events (`Event`), by the event's key.
    std::vector<std::shared_ptr<EventCore>> _eventLists;

    std::vector<std::string> _caught;
    size_t _caughtCount = 0;
    std::vector<std::string> _expected;
};

// Shorthands for the clocks of the current engine.
namespace Time {
inline float deltaTime() {
    return Engine::Current().DeltaTime();
}
inline float unscaledDeltaTime() {
    return Engine::Current().UnscaledDeltaTime();
}
inline float time() {
    return Engine::Current().GameTime();
}
inline float unscaledTime() {
    return Engine::Current().UnscaledTime();
}
inline double realtimeSinceStartup() {
    return Engine::Current().RealtimeSinceStartup();
}
inline float timeScale() {
    return Engine::Current().TimeScale();
}
inline unsigned long long frameCount() {
    return Engine::Current().FrameCount();
}
}  // namespace Time

}  // namespace engine
