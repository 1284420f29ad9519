// The frame loop, clocks, sequences, delayed calls and scene loading.
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
Engine::FailureReport g_failureReport = nullptr;

// Tells a caught failure on stderr; the current engine also keeps it.
void Caught(std::string failure) {
    if (g_current) {
        g_current->ReportCaught(std::move(failure));
    } else {
        std::fprintf(stderr, "engine: %s\n", failure.c_str());
    }
}

// Runs one piece of game code for the frame loop (an update, a lifecycle
// hook, a delayed call, a wait condition, a service). A failure is told on
// stderr and goes no further, as with a failing sequence: the rest of the
// frame (other components, tweens, the deferred destruction) still runs, and
// the game goes on. True when `f` returned normally. `who` names the culprit
// and is asked only on a failure (`f` may have destroyed it).
template <class Who, class F>
bool Contained(const char* what, Who&& who, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Caught(std::string(what) + " of '" + std::string(who()) + "' failed: " + e.what());
    } catch (...) {
        Caught(std::string(what) + " of '" + std::string(who()) + "' failed");
    }
    return false;
}

std::string NameOf(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->Object() ? c->Object()->Name() : "a destroyed object";
}
}  // namespace

std::filesystem::path EngineOptions::DefaultAssetsDir() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute("assets", ec);
    return ec ? std::filesystem::path("assets") : dir;
}

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _start(std::chrono::steady_clock::now()) {
    if (_options.assetsDir.empty()) _options.assetsDir = EngineOptions::DefaultAssetsDir();
    _previous = g_current;
    g_current = this;
    Random::SetGlobalSeed(_options.seed);
}

Engine::~Engine() {
    // Sequences first (their frames may refer to components), then every object
    // with its OnDisable/OnDestroy, then the services in reverse order.
    // Ending a sequence runs its scope guards, which may begin others: take
    // the list away before the walk, and walk again until none is left, also
    // after the objects' hooks (which may begin sequences with no owner).
    auto endAll = [this] {
        while (!_sequences.empty()) {
            auto sequences = std::exchange(_sequences, {});
            for (auto& s : sequences) {
                s->root.Reset();
                s->done = true;
            }
        }
    };
    endAll();
    for (auto& o : _objects)
        if (!o->_parent) SceneObject::Destroy(o.get());
    FlushDestroyed();
    endAll();
    _invokes.clear();
    _serviceSlots.clear();
    while (!_services.empty()) _services.pop_back();
    // The listeners still held go while this engine is current, so that a
    // handler's captures that end something find the engine they belong to.
    while (!_eventLists.empty()) _eventLists.pop_back();
    g_current = _previous;
    if (g_failureReport) {
        auto unexpected = UnexpectedFailures();
        if (!unexpected.empty()) g_failureReport(unexpected);
    }
}

void Engine::ReportCaught(std::string failure) {
    std::fprintf(stderr, "engine: %s\n", failure.c_str());
    ++_caughtCount;
    if (_caught.size() < kKeptFailures) _caught.push_back(std::move(failure));
}

std::vector<std::string> Engine::UnexpectedFailures() const {
    std::vector<std::string> unexpected;
    for (const auto& failure : _caught)
        if (std::none_of(_expected.begin(), _expected.end(),
                         [&](const std::string& part) { return failure.find(part) != std::string::npos; }))
            unexpected.push_back(failure);
    return unexpected;
}

Engine::FailureReport Engine::SetFailureReport(FailureReport report) {
    return std::exchange(g_failureReport, report);
}

namespace detail {
std::shared_ptr<EventCore>* EngineEventList(size_t key) {
    if (!g_current) return nullptr;
    auto& lists = g_current->_eventLists;
    if (key >= lists.size()) lists.resize(key + 1);
    return &lists[key];
}

size_t NewEventKey() {
    static std::atomic<size_t> next{0};
    return next++;
}
}  // namespace detail

size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("engine: no engine exists; create one before using scene objects\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

double Engine::RealtimeSinceStartup() const {
    if (_options.virtualClock) return _virtualNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

ClockHold Engine::HoldClock(std::string name) {
    auto entry = std::make_shared<ClockHold::Entry>();
    entry->name = std::move(name);
    _holds.push_back(entry);
    return ClockHold(std::move(entry));
}

bool Engine::ClockHeld() const {
    std::erase_if(_holds, [](const std::weak_ptr<ClockHold::Entry>& w) {
        auto e = w.lock();
        return !e || !e->active;
    });
    return !_holds.empty();
}

std::vector<std::string> Engine::ClockHolders() const {
    std::vector<std::string> names;
    if (!ClockHeld()) return names;
    for (auto& w : _holds)
        if (auto e = w.lock()) names.push_back(e->name);
    return names;
}

void Engine::Step() {
    double now = RealtimeSinceStartup();
    float d = static_cast<float>(now - _lastStepReal);
    Frame(d < 0 ? 0 : d);
}

void Engine::Step(float realDelta) {
    if (_options.virtualClock) _virtualNow += realDelta;
    Frame(realDelta);
}

void Engine::Frame(float realDelta) {
    _lastStepReal = RealtimeSinceStartup();
    ++_frame;
    _unscaledDelta = std::min(realDelta, _options.maxDeltaTime);
    _delta = _unscaledDelta * std::max(0.0f, TimeScale());
    _time += _delta;
    _unscaledTime += _unscaledDelta;

    RunPhase(Phase::Input);
    _phase = Phase::Update;
    RunComponents(false);
    RunPhase(Phase::Update);
    _phase = Phase::Sequences;
    RunInvokes();
    RunSequences();
    RunPhase(Phase::Sequences);
    RunPhase(Phase::Tweens);
    _phase = Phase::LateUpdate;
    RunComponents(true);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::LateTweens);
    _phase = Phase::Destroy;
    FlushDestroyed();
    StepSceneLoad();
    RunPhase(Phase::Destroy);
    RunPhase(Phase::Render);
    _phase = Phase::Input;
}

void Engine::RunPhase(Phase p) {
    _phase = p;
    for (size_t i = 0; i < _services.size(); ++i) {
        Service* service = _services[i].get();
        Contained(
            "a frame phase", [service] { return typeid(*service).name(); },
            [service, p] { service->OnPhase(p); });
    }
}

namespace {
constexpr unsigned char kAllHooks = Engine::kHookStart | Engine::kHookUpdate | Engine::kHookLateUpdate;
}

unsigned char& Engine::ClassHooks(Component* c) {
    if (!c->_classHooks) c->_classHooks = &_plainHooksOf[std::type_index(typeid(*c))];
    return *c->_classHooks;
}

void Engine::WatchFrameHooks(Component* c) {
    if (c->_framed) return;
    unsigned char plain = ClassHooks(c);
    // Start counts only until it has run.
    if (c->_started) plain |= kHookStart;
    if ((plain & kAllHooks) == kAllHooks) return;
    c->_framed = true;
    _frameComponents.push_back({c->_object->_serial, c->_serial, Ref<Component>(c)});
    _frameOrderDirty = true;
}

void Engine::RunComponents(bool late) {
    // The walk covers only components with a per-frame hook: a class's base
    // hooks tell the first time they are called that the class left them
    // alone, and its components leave the walk from then on (those made
    // later never join it). The order is that of the objects' creation.
    if (_frameOrderDirty) {
        std::sort(_frameComponents.begin(), _frameComponents.end(),
                  [](const FrameEntry& a, const FrameEntry& b) {
                      return a.objectSerial != b.objectSerial ? a.objectSerial < b.objectSerial
                                                              : a.serial < b.serial;
                  });
        _frameOrderDirty = false;
    }
    // The list is taken once: what is created during the phase runs next frame.
    std::vector<Ref<Component>> live;
    live.reserve(_frameComponents.size());
    for (auto& entry : _frameComponents) {
        Component* c = entry.ref.Get();
        if (c && c->_live && !c->_destroyPending && !c->_object->_destroyPending) live.push_back(entry.ref);
    }
    auto learn = [this](Component* c) {
        if (c->_plainHooks) ClassHooks(c) |= c->_plainHooks;
    };
    for (auto& ref : live) {
        Component* c = ref.Get();
        if (!c || !c->_live || c->_destroyPending || c->_object->_destroyPending) continue;
        auto who = [&ref] { return NameOf(ref); };
        if (late) {
            if (c->_started) Contained("LateUpdate", who, [c] { c->LateUpdate(); });
            if (ref) learn(c);
            continue;
        }
        if (!c->_started) {
            c->_started = true;
            Contained("Start", who, [c] { c->Start(); });
            if (!ref || !c->_live) continue;
        }
        Contained("Update", who, [c] { c->Update(); });
        if (ref) learn(c);
    }
    // Leave out what is gone, no longer live, or known to have nothing to do.
    std::erase_if(_frameComponents, [this](FrameEntry& entry) {
        Component* c = entry.ref.Get();
        if (!c) return true;
        bool drop = !c->_live || c->_destroyPending;
        if (!drop) {
            unsigned char plain = ClassHooks(c) | c->_plainHooks;
            if (c->_started) plain |= kHookStart;
            drop = (plain & kAllHooks) == kAllHooks;
        }
        if (drop) c->_framed = false;
        return drop;
    });
}

void Engine::RunHook(const char* what, Component* c, void (Component::*hook)()) {
    Contained(
        what, [c] { return c->Object() ? c->Object()->Name() : std::string("a component"); },
        [c, hook] { (c->*hook)(); });
}

// ---- sequences ----

Coroutine Engine::StartSequence(Task task, Component* owner, std::string name) {
    auto s = std::make_shared<SequenceState>();
    s->root = std::move(task);
    s->owner = owner;
    if (owner) owner->_startedSequence = true;
    s->name = std::move(name);
    if (!s->root.Valid()) {
        s->done = true;
        return Coroutine(s);
    }
    _sequences.push_back(s);
    s->parked = s->root.RawHandle();
    ResumeSequence(s);
    return Coroutine(s);
}

void Engine::ResumeSequence(const std::shared_ptr<SequenceState>& s) {
    SequenceState* previous = _runningSequence;
    _runningSequence = s.get();
    s->running = true;
    auto h = std::exchange(s->parked, {});
    s->ready = nullptr;
    h.resume();
    s->running = false;
    _runningSequence = previous;
    if (s->root.Done() && !s->done) {
        s->done = true;
        if (auto& error = s->root.RawHandle().promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                ReportCaught("sequence '" + s->name + "' failed: " + e.what());
            } catch (...) {
                ReportCaught("sequence '" + s->name + "' failed");
            }
        }
    }
    if (s->stopRequested) {
        s->stopRequested = false;
        s->root.Reset();
        s->done = true;
    }
}

void Engine::StopSequence(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    s->parked = {};
    s->ready = nullptr;
    s->root.Reset();
    s->done = true;
}

void Engine::StopSequencesOf(const Component* owner) {
    // Most components never start a sequence: a deactivated tile's thirty
    // objects need not look through every running one.
    if (owner && !owner->_startedSequence) return;
    for (size_t i = 0; i < _sequences.size(); ++i) {
        if (_sequences[i]->owner != owner) continue;
        // A copy: stopping runs scope guards, which may begin sequences.
        auto s = _sequences[i];
        StopSequence(s);
    }
}

void Engine::EndSequencesWith(const Component* c) {
    for (size_t i = 0; i < _sequences.size(); ++i) {
        auto s = _sequences[i];
        if (s->owner == c || s->Runs(c)) StopSequence(s);
    }
}

size_t Engine::SequenceCount() const {
    return static_cast<size_t>(
        std::count_if(_sequences.begin(), _sequences.end(),
                      [](const std::shared_ptr<SequenceState>& s) { return !s->done; }));
}

void Engine::RunSequences() {
    std::vector<std::shared_ptr<SequenceState>> snapshot = _sequences;
    for (auto& s : snapshot) {
        if (s->done || s->running || !s->parked || s->parkedFrame >= _frame) continue;
        bool ready = true;
        // A condition that throws ends its sequence, as a throw inside it would.
        if (s->ready && !Contained(
                            "a wait condition", [&s] { return s->name; }, [&] { ready = s->ready(); })) {
            StopSequence(s);
            continue;
        }
        if (ready) ResumeSequence(s);
    }
    std::erase_if(_sequences, [](const std::shared_ptr<SequenceState>& s) { return s->done; });
}

void Wait::await_suspend(std::coroutine_handle<> h) {
    Engine& e = Engine::Current();
    SequenceState* s = e.RunningSequence();
    if (!s) {
        std::fputs("engine: a wait was awaited outside a running sequence\n", stderr);
        std::abort();
    }
    s->parked = h;
    s->ready = std::move(ready);
    s->parkedFrame = e.FrameCount();
}

Coroutine::Awaiter Coroutine::operator co_await() const {
    auto s = _s;
    return Awaiter{{[s] { return !s || s->done; }}};
}

Wait WaitForSeconds(float seconds) {
    double end = Engine::Current().GameTimeExact() + seconds;
    return Wait{[end] { return Engine::Current().GameTimeExact() >= end - 1e-7; }};
}

Wait WaitForSecondsRealtime(float seconds) {
    double end = Engine::Current().RealtimeSinceStartup() + seconds;
    return Wait{[end] { return Engine::Current().RealtimeSinceStartup() >= end - 1e-7; }};
}

Wait NextFrame() {
    return Wait{nullptr};
}

Wait WaitUntil(std::function<bool()> condition) {
    return Wait{std::move(condition)};
}

Wait WaitWhile(std::function<bool()> condition) {
    return Wait{[c = std::move(condition)] { return !c(); }};
}

// ---- delayed calls ----

void Engine::AddInvoke(const Component* owner, const std::string& name, float delay,
                       std::function<void()> call) {
    auto inv = std::make_shared<Invocation>();
    inv->owner = owner;
    inv->name = name;
    inv->due = static_cast<float>(_time) + delay;
    inv->call = std::move(call);
    _invokes.push_back(std::move(inv));
}

void Engine::CancelInvokes(const Component* owner, const std::string* name) {
    for (auto& inv : _invokes)
        if (inv->owner == owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool Engine::HasInvoke(const Component* owner, const std::string& name) const {
    for (auto& inv : _invokes)
        if (!inv->cancelled && inv->owner == owner && inv->name == name) return true;
    return false;
}

void Engine::RunInvokes() {
    auto snapshot = _invokes;
    for (auto& inv : snapshot) {
        if (inv->cancelled || inv->due > static_cast<float>(_time) + 1e-6f) continue;
        inv->cancelled = true;
        Contained(
            "a delayed call", [&inv] { return inv->name; }, [&inv] { inv->call(); });
    }
    std::erase_if(_invokes, [](const std::shared_ptr<Invocation>& i) { return i->cancelled; });
}

// ---- objects ----

SceneObject* Engine::Register(std::unique_ptr<SceneObject> obj) {
    obj->_serial = _nextSerial++;
    SceneObject* raw = obj.get();
    _objects.push_back(std::move(obj));
    return raw;
}

std::vector<SceneObject*> Engine::Roots() const {
    std::vector<SceneObject*> roots;
    for (auto& o : _objects)
        if (!o->_parent) roots.push_back(o.get());
    return roots;
}

void Engine::DestroyNow(SceneObject* obj) {
    // Children first, then this object's components: OnDisable for the live
    // ones, OnDestroy for those that were awoken.
    std::vector<SceneObject*> children = obj->_children;
    for (auto* c : children) DestroyNow(c);
    for (auto& c : obj->_components) {
        EndSequencesWith(c.get());
        CancelInvokes(c.get(), nullptr);
        if (c->_live) {
            c->_live = false;
            RunHook("OnDisable", c.get(), &Component::OnDisable);
            c->EndEnabledPeriod();
        }
    }
    for (auto& c : obj->_components)
        if (c->_awoken && !c->_destroyedCalled) {
            c->_destroyedCalled = true;
            RunHook("OnDestroy", c.get(), &Component::OnDestroy);
        }
    obj->Detach();
    obj->_freed = true;
}

void Engine::FlushDestroyed() {
    bool any = false;
    while (!_pendingDestroy.empty() || !_pendingComponents.empty()) {
        any = true;
        auto comps = std::exchange(_pendingComponents, {});
        for (Component* c : comps) {
            SceneObject* o = c->_object;
            if (o->_freed) continue;
            CancelInvokes(c, nullptr);
            if (c->_awoken && !c->_destroyedCalled) {
                c->_destroyedCalled = true;
                RunHook("OnDestroy", c, &Component::OnDestroy);
            }
            // OnDestroy may have begun a sequence or a delayed call of its
            // own; it must not outlive the component freed just below.
            EndSequencesWith(c);
            CancelInvokes(c, nullptr);
            auto& list = o->_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objs = std::exchange(_pendingDestroy, {});
        for (SceneObject* o : objs)
            if (!o->_freed) DestroyNow(o);
    }
    if (any) {
        ++_treeVersion;
        // The hooks above (OnDisable, OnDestroy, of these components or of
        // others in the subtree) may have begun sequences or delayed calls
        // owned by components about to be freed; end them while their owners
        // still exist, since stopping a sequence runs its scope guards.
        // By index: a scope guard may make objects or components.
        for (size_t i = 0; i < _objects.size(); ++i) {
            SceneObject* o = _objects[i].get();
            if (!o->_freed) continue;
            for (size_t k = 0; k < o->_components.size(); ++k) {
                Component* c = o->_components[k].get();
                EndSequencesWith(c);
                CancelInvokes(c, nullptr);
            }
        }
        // Free in one pass; the hooks above may still have looked at siblings.
        std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return o->_freed; });
    }
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    _scenes[name] = std::move(builder);
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(_scenes.size());
    for (const auto& [name, builder] : _scenes) names.push_back(name);
    return names;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!HasScene(name)) {
        load->error = "no scene named '" + name + "' is registered";
        load->isDone = true;
        std::fprintf(stderr, "engine: cannot load scene: %s; the current scene stays\n", load->error.c_str());
        return load;
    }
    if (_pendingLoad) _pendingLoad->error = "replaced by a load of '" + name + "'";
    _pendingLoad = load;
    _pendingLoadStage = 0;
    return load;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
    DoLoadScene(name);
}

void Engine::StepSceneLoad() {
    if (!_pendingLoad) return;
    if (_pendingLoadStage == 0) {
        _pendingLoad->progress = 0.5f;
        _pendingLoadStage = 1;
        return;
    }
    auto load = std::exchange(_pendingLoad, nullptr);
    // A builder that throws fails the load rather than ending the game. What
    // it made so far is removed (a half-built scene may lack what the player
    // needs to go on), and the scene that was current is built again.
    const std::string previous = _sceneName;
    auto build = [this](const std::string& name) -> std::string {
        try {
            DoLoadScene(name);
            return {};
        } catch (const std::exception& e) {
            return "scene '" + name + "' failed to build: " + e.what();
        } catch (...) {
            return "scene '" + name + "' failed to build";
        }
    };
    load->error = build(load->name);
    if (!load->error.empty()) {
        UnloadScene();
        _sceneName.clear();
        if (!previous.empty() && previous != load->name && HasScene(previous)) {
            const std::string again = build(previous);
            if (again.empty()) {
                load->error += "; scene '" + previous + "' was built again";
            } else {
                load->error += "; " + again;
                UnloadScene();
                _sceneName.clear();
            }
        }
        ReportCaught(load->error);
    }
    load->progress = 1;
    load->isDone = true;
}

void Engine::UnloadScene() {
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnSceneUnload();
    for (size_t i = 0; i < _objects.size(); ++i) {
        SceneObject* o = _objects[i].get();
        if (!o->_parent && !o->_persistent) SceneObject::Destroy(o);
    }
    FlushDestroyed();
}

void Engine::DoLoadScene(const std::string& name) {
    UnloadScene();
    _sceneName = name;
    _scenes.at(name)();
}

}  // namespace engine
