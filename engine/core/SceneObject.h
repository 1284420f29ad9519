// Scene objects and components.
//
// A scene object has a name, a tag, its own active flag, a transform (local
// position, rotation in degrees about each axis, scale; a parent and an ordered
// list of children), an optional rectangle transform for user-interface layout,
// and components. Objects are owned by the engine; a parent does not own its
// children in the C++ sense, but destroying an object destroys its subtree.
//
// Component lifecycle, in order:
//   Awake      once, when the component first exists on an active object
//              (at once for an active object, otherwise on its first activation);
//   OnEnable   every time it becomes active and enabled;
//   Start      once, before its first Update (in the update phase of the next
//              frame that begins while it is active and enabled);
//   Update     once per frame; LateUpdate late in the frame;
//   OnDisable  every time it stops being active and enabled (also before destroy);
//   OnDestroy  once, when the deferred destruction happens, if it was awoken.
// Destroy() is deferred to the end of the frame; checked references answer false
// from then on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClockHold.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class SceneObject;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* Object() const { return _object; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    const LifeToken& Life() const { return _life; }

    // Timed sequences owned by this component.
    Coroutine StartCoroutine(Task task, std::string name = {});
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Delayed calls by name on the game clock.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Destroys this component at the end of the frame.
    void Destroy();

    // Listens to an event until this component is disabled or destroyed
    // (call it from OnEnable; the engine ends the subscription, so there is
    // no removal to write and none to forget).
    template <class T, class Where, class... Args>
    void Listen(EventApi<Where, Args...>& event, void (T::*method)(Args...)) {
        _listening.push_back(event.Subscribe(static_cast<T*>(this), method));
    }
    template <class Where, class... Args, class F>
    void Listen(EventApi<Where, Args...>& event, F&& handler) {
        _listening.push_back(event.Subscribe(std::function<void(Args...)>(std::forward<F>(handler))));
    }
    // Ends every subscription made with Listen now, ahead of OnDisable (a
    // component that is about to go and must hear nothing more meanwhile).
    void StopListening() { _listening.clear(); }

    // Stops the game clock until the hold ends: when it is released or
    // destroyed, or when this component is disabled or destroyed.
    [[nodiscard]] ClockHold HoldClock(std::string name = {});

    // What the engine's walks of the tree look for in this component, as bits
    // that a walk's owner defines for the classes it knows (UiKind). A class
    // sets its own in its constructor; its object keeps the bits of all its
    // components, so a walk that looks for one kind passes an object without
    // it at a glance and never asks a component for its type.
    unsigned Kinds() const { return _kinds; }
    // Destroy() was called; the component goes at the end of the frame.
    bool DestroyPending() const { return _destroyPending; }

  protected:
    void AddKinds(unsigned kinds) { _kinds |= kinds; }
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The three per-frame hooks. Their own bodies do nothing but note that a
    // class left them alone, so that the engine walks only the components
    // that have work each frame (see Engine::RunComponents).
    virtual void Start();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Engine;
    // Ends what this component's enabled period owns: its subscriptions and
    // clock holds.
    void EndEnabledPeriod();

    SceneObject* _object = nullptr;
    std::vector<Subscription> _listening;
    std::vector<std::weak_ptr<ClockHold::Entry>> _holds;
    LifeToken _life = std::make_shared<const int>(0);
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable called, OnDisable not yet
    bool _destroyPending = false;
    bool _destroyedCalled = false;
    bool _framed = false;           // in the engine's list of per-frame components
    bool _startedSequence = false;  // has owned a sequence (most components never do)
    unsigned char _plainHooks = 0;  // per-frame hooks found not overridden (Engine::Hook bits)
    // What the engine learnt of this component's class (its entry of kHook
    // bits), found once.
    unsigned char* _classHooks = nullptr;
    unsigned long long _serial = 0;  // attach order, for a stable update order within an object
    unsigned _kinds = 0;
};

class SceneObject {
  public:
    // Makes a new active object, under `parent` when given (as its last child).
    static SceneObject* Create(std::string name = "Object", SceneObject* parent = nullptr);
    // Finds the first active object with this tag, or nullptr.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    // Destroys the object and its subtree at the end of the frame.
    static void Destroy(SceneObject* object);

    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    const LifeToken& Life() const { return _life; }
    bool DestroyPending() const { return _destroyPending; }

    // Activation.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Keeps this root object (and its subtree) across scene loads.
    void DontDestroyOnLoad();
    bool Persistent() const;

    // Hierarchy.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, bool worldPositionStays = false);
    const std::vector<SceneObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* GetChild(int index) const;
    SceneObject* FindChild(std::string_view name) const;  // direct child by name
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Local transform.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    // World transform. Rotation is applied about z only for world conversions:
    // the game is flat, and x/y angles are kept only for tweens that read them back.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float WorldRotationZ() const;
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Rectangle transform (user interface elements).
    RectTransform* Rect() { return _rect.get(); }
    const RectTransform* Rect() const { return _rect.get(); }
    RectTransform& EnsureRect();

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The kinds (Component::Kinds) of its components that are not being destroyed.
    unsigned ComponentKinds() const { return _kinds; }
    // The first such component of `kind`, as `T`, the class that gives
    // every object of it that kind; nullptr when there is none.
    template <class T>
    T* FindKind(unsigned kind) const {
        if (!(_kinds & kind)) return nullptr;
        for (auto& c : _components)
            if ((c->_kinds & kind) && !c->_destroyPending) return static_cast<T*>(c.get());
        return nullptr;
    }

  private:
    friend class Engine;
    friend class Component;
    explicit SceneObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
        for (auto* child : _children) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void Detach();
    void MarkDestroyed();
    void RecountKinds();

    std::string _name;
    std::string _tag;
    LifeToken _life = std::make_shared<const int>(0);
    bool _activeSelf = true;
    bool _persistent = false;
    bool _destroyPending = false;
    bool _freed = false;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale = Vec3::One();
    std::unique_ptr<RectTransform> _rect;
    std::vector<std::unique_ptr<Component>> _components;
    unsigned long long _serial = 0;  // creation order, for stable update order
    unsigned _kinds = 0;             // of the components, see ComponentKinds
};

}  // namespace engine
