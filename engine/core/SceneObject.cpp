// Scene objects, components and their lifecycle.
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Brings every component of the subtree in line with its object's activation:
// Awake the first time the object is active, OnEnable/OnDisable on changes.
// Works on copies of the lists, since the hooks may change them. The copies
// of all the levels of the walk (and of walks the hooks begin) stand one
// above the other on two stacks that keep their memory, so a walk over a
// tile of thirty objects allocates nothing.
struct RefreshStacks {
    std::vector<Ref<Component>> components;
    std::vector<Ref<SceneObject>> children;
    int walks = 0;  // walks under way (a hook may begin one inside another)
};

RefreshStacks& Stacks() {
    thread_local RefreshStacks stacks;
    return stacks;
}

void Refresh(SceneObject* o) {
    bool active = o->ActiveInHierarchy();
    RefreshStacks& stacks = Stacks();
    ++stacks.walks;
    const size_t compsFrom = stacks.components.size();
    for (auto& c : o->Components()) stacks.components.emplace_back(c.get());
    const size_t compsTo = stacks.components.size();
    // By index: a hook may begin a walk of its own, which grows the stack.
    for (size_t i = compsFrom; i < compsTo; ++i) {
        if (auto* c = stacks.components[i].Get()) c->SetEnabled(c->Enabled());  // re-evaluates its state
    }
    if (!active) {
        for (size_t i = compsFrom; i < compsTo; ++i)
            if (auto* c = stacks.components[i].Get()) Engine::Current().StopSequencesOf(c);
    }
    stacks.components.resize(compsFrom);
    const size_t childrenFrom = stacks.children.size();
    stacks.children.insert(stacks.children.end(), o->Children().begin(), o->Children().end());
    const size_t childrenTo = stacks.children.size();
    for (size_t i = childrenFrom; i < childrenTo; ++i)
        if (auto* child = stacks.children[i].Get(); child && child->Parent() == o) Refresh(child);
    stacks.children.resize(childrenFrom);
    --stacks.walks;
}

// Outside every walk, each component is as its object's activation wants it.
bool Settled() {
    return Stacks().walks == 0;
}

}  // namespace

// ---- Component ----

Component::~Component() {
    EndEnabledPeriod();
}

void Component::Start() {
    _plainHooks |= Engine::kHookStart;
}

void Component::Update() {
    _plainHooks |= Engine::kHookUpdate;
}

void Component::LateUpdate() {
    _plainHooks |= Engine::kHookLateUpdate;
}

void Component::SetEnabled(bool enabled) {
    if (_object && _enabled != enabled) Engine::Current().TreeChanged();
    _enabled = enabled;
    if (!_object) return;
    bool objectActive = _object->ActiveInHierarchy();
    if (objectActive && !_awoken && !_destroyPending) {
        _awoken = true;
        Engine::RunHook("Awake", this, &Component::Awake);
    }
    bool want = _enabled && objectActive && !_destroyPending && _object && !_object->_destroyPending;
    // A hook above may have changed things; read the state again.
    want = want && _enabled && _object->ActiveInHierarchy();
    if (want && !_live) {
        _live = true;
        Engine::Current().TreeChanged();
        Engine::Current().WatchFrameHooks(this);
        Engine::RunHook("OnEnable", this, &Component::OnEnable);
    } else if (!want && _live) {
        _live = false;
        Engine::Current().TreeChanged();
        Engine::RunHook("OnDisable", this, &Component::OnDisable);
        EndEnabledPeriod();
    }
}

void Component::EndEnabledPeriod() {
    _listening.clear();
    for (auto& w : _holds)
        if (auto e = w.lock()) e->active = false;
    _holds.clear();
}

ClockHold Component::HoldClock(std::string name) {
    if (name.empty()) name = _object ? _object->Name() : std::string("a component");
    ClockHold hold = Engine::Current().HoldClock(std::move(name));
    // The engine's list and the token share the entry; keep a weak view of it
    // to end it with this component.
    std::erase_if(_holds, [](const std::weak_ptr<ClockHold::Entry>& w) { return w.expired(); });
    _holds.push_back(hold.Shared());
    return hold;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object && _object->ActiveInHierarchy();
}

Coroutine Component::StartCoroutine(Task task, std::string name) {
    return Engine::Current().StartSequence(std::move(task), this, std::move(name));
}

void Component::StopCoroutine(const Coroutine& c) {
    if (c.State()) Engine::Current().StopSequence(c.State());
}

void Component::StopAllCoroutines() {
    Engine::Current().StopSequencesOf(this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    Engine::Current().AddInvoke(this, name, delay, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Current().CancelInvokes(this, &name);
}

void Component::CancelInvoke() {
    Engine::Current().CancelInvokes(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().HasInvoke(this, name);
}

void Component::Destroy() {
    if (_destroyPending) return;
    _destroyPending = true;
    Engine::Current().TreeChanged();
    if (_object) _object->RecountKinds();
    if (_live) {
        _live = false;
        Engine::RunHook("OnDisable", this, &Component::OnDisable);
    }
    EndEnabledPeriod();
    // Its sequences (and those running its code) and delayed calls end
    // here, with those that OnDisable just began.
    Engine::Current().EndSequencesWith(this);
    Engine::Current().CancelInvokes(this, nullptr);
    Engine::Current()._pendingComponents.push_back(this);
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = Engine::Current().Register(std::move(obj));
    Engine::Current().TreeChanged();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(raw);
    }
    return raw;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    for (auto& o : Engine::Current().Objects())
        if (o->_tag == tag && !o->_destroyPending && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : Engine::Current().Objects())
        if (o->_tag == tag && !o->_destroyPending && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->_destroyPending) return;
    Engine::Current().TreeChanged();
    object->MarkDestroyed();
    Engine::Current()._pendingDestroy.push_back(object);
}

void SceneObject::MarkDestroyed() {
    _destroyPending = true;
    for (auto* c : _children) c->MarkDestroyed();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Engine::Current().TreeChanged();
    Refresh(this);
}

void SceneObject::DontDestroyOnLoad() {
    SceneObject* root = this;
    while (root->_parent) root = root->_parent;
    root->_persistent = true;
}

bool SceneObject::Persistent() const {
    const SceneObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_persistent;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (SceneObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    Engine::Current().TreeChanged();
    Vec3 world = Position();
    Vec3 worldScale = LossyScale();
    float worldRot = WorldRotationZ();
    const bool wasActive = ActiveInHierarchy();
    if (_parent) Detach();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // Taken out of a subtree whose destruction is pending, it stays doomed
    // (it already answers as destroyed): it must now be destroyed on its own,
    // or it would be left behind, never updated and never freed.
    if (_destroyPending && !(parent && parent->_destroyPending))
        Engine::Current()._pendingDestroy.push_back(this);
    if (worldPositionStays) {
        SetPosition(world);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
        _localEuler.z = worldRot - (parent ? parent->WorldRotationZ() : 0);
    }
    // Active under the old parent and the new one, every component of the
    // subtree is already as it should be, unless a walk that has yet to reach
    // it is under way (a hook of that walk moved it).
    if (!(wasActive && ActiveInHierarchy() && Settled())) Refresh(this);
}

void SceneObject::Detach() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    if (!_parent) {
        auto roots = Engine::Current().Roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return static_cast<int>(it - roots.begin());
    }
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    Engine::Current().TreeChanged();
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 q = RotateZ(local.Scaled(_localScale), _localEuler.z) + _localPosition;
    return _parent ? _parent->TransformPoint(q) : q;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 q = _parent ? _parent->InverseTransformPoint(world) : world;
    q = RotateZ(q - _localPosition, -_localEuler.z);
    return {_localScale.x != 0 ? q.x / _localScale.x : 0, _localScale.y != 0 ? q.y / _localScale.y : 0,
            _localScale.z != 0 ? q.z / _localScale.z : 0};
}

Vec3 SceneObject::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void SceneObject::SetPosition(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

float SceneObject::WorldRotationZ() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->_parent) r += o->_localEuler.z;
    return r;
}

Vec3 SceneObject::LossyScale() const {
    Vec3 s = _localScale;
    for (const SceneObject* o = _parent; o; o = o->_parent) s = s.Scaled(o->_localScale);
    return s;
}

void SceneObject::RecountKinds() {
    _kinds = 0;
    for (auto& c : _components)
        if (!c->_destroyPending) _kinds |= c->_kinds;
}

RectTransform& SceneObject::EnsureRect() {
    if (!_rect) _rect = std::make_unique<RectTransform>();
    return *_rect;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = this;
    raw->_serial = Engine::Current()._nextSerial++;
    Engine::Current().TreeChanged();
    _kinds |= raw->_kinds;
    _components.push_back(std::move(c));
    if (!_destroyPending) raw->SetEnabled(raw->_enabled);
}

}  // namespace engine
