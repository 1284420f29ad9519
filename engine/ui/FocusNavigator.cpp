// Finding the targets, moving between them, and the focus ring.
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Collider2D.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Moves a keyboard focus over the things a tap could reach and draws a ring around the focused
// one. At each update a pointer press may hide the ring, then the keys are handled: the target
// list is rebuilt, and the focus is shown, moved or tapped. Reach decides for both the list and
// the ring, by a hit test at the target's centre, so a covered object is neither chosen nor
// ringed. Pressing goes through Input as an ordinary tap.
bool IsWithin(const SceneObject* hit, const SceneObject* target) {
    for (const SceneObject* o = hit; o; o = o->Parent())
        if (o == target) return true;
    return false;
}

// Reading order: rows from the top (centres within half the smaller height
// count as one row), then left to right.
bool ReadsBefore(const FocusNavigator::Target& a, const FocusNavigator::Target& b) {
    float tolerance = std::min(a.px.h, b.px.h) * 0.5f;
    Vec2 ca = a.Centre(), cb = b.Centre();
    if (std::fabs(ca.y - cb.y) > tolerance) return ca.y < cb.y;
    return ca.x < cb.x;
}

std::optional<Rect> ScreenRectOfWorld(const Collider2D& collider) {
    Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    Rect w = collider.WorldBounds();
    Vec3 a = camera->WorldToScreenPoint({w.x, w.y, 0});
    Vec3 b = camera->WorldToScreenPoint({w.x + w.w, w.y + w.h, 0});
    // World y points up and pixel y down, so the two corners can swap; taking minima and absolute
    // differences keeps the width and height positive.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

std::optional<Rect> RectOf(const SceneObject* object) {
    // Null is accepted, so callers can pass Focused() unchecked.
    if (!object || object->DestroyPending() || !object->ActiveInHierarchy()) return std::nullopt;
    if (object->Rect()) {
        Canvas* canvas = Canvas::Of(object);
        if (!canvas) return std::nullopt;
        return canvas->ScreenRectOf(object);
    }
    for (auto& c : object->Components())
        if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->Enabled())
            return ScreenRectOfWorld(*collider);
    return std::nullopt;
}

bool TakesTaps(const SceneObject* object) {
    for (auto& c : object->Components())
        if (dynamic_cast<IPointerHandler*>(c.get()) && c->Enabled()) return true;
    return false;
}

}  // namespace

std::optional<FocusNavigator::Target> FocusNavigator::Reach(const Input& input, SceneObject* object) {
    auto rect = RectOf(object);
    // Anything under one pixel wide or high cannot be a target.
    if (!rect || rect->w < 1 || rect->h < 1) return std::nullopt;
    Target t{object, *rect};
    // The hit may be a child, such as a label on a button, so the climb through its parents counts
    // it as the target itself.
    if (!IsWithin(input.HitTest(t.Centre()), object)) return std::nullopt;
    return t;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets() const {
    Engine& engine = Engine::Current();
    Input* input = engine.Find<Input>();
    if (!input) return {};
    std::vector<Target> targets;
    auto consider = [&](SceneObject* object) {
        if (auto t = Reach(*input, object)) targets.push_back(*t);
    };
    if (auto* ui = engine.Find<UiSystem>()) {
        for (Canvas* canvas : ui->Canvases())
            for (Selectable* s : canvas->Object()->GetComponentsInChildren<Selectable>())
                if (s->focusable && s->IsInteractable()) consider(s->Object());
    }
    if (input->raycasterEnabled) {
        for (auto& o : engine.Objects()) {
            SceneObject* object = o.get();
            if (object->DestroyPending() || object->Rect() || !object->ActiveInHierarchy()) continue;
            bool hasCollider = false;
            for (auto& c : object->Components())
                if (dynamic_cast<Collider2D*>(c.get()) && c->Enabled()) hasCollider = true;
            if (hasCollider && TakesTaps(object)) consider(object);
        }
    }
    std::stable_sort(targets.begin(), targets.end(), ReadsBefore);
    return targets;
}

void FocusNavigator::Focus(SceneObject* object) {
    _focused = Ref<SceneObject>(object);
}

std::optional<Rect> FocusNavigator::FocusRect() const {
    if (!RingShown()) return std::nullopt;
    // Not around what the player cannot touch now (a pop-up opened over it):
    // the ring comes back with it, and the next key goes into the pop-up.
    const Input* input = Engine::Current().Find<Input>();
    if (!input) return std::nullopt;
    auto reached = Reach(*input, Focused());
    if (!reached) return std::nullopt;
    return reached->px;
}

void FocusNavigator::OnPhase(Phase phase) {
    if (phase != Phase::Update) return;
    Input* input = Engine::Current().Find<Input>();
    if (!input) return;
    // A press of the player's hides the ring; the taps the navigator made
    // itself land in the frame after the key and leave it.
    if (input->PointerWentDown() && Engine::Current().FrameCount() != _ownTapFrame) _shown = false;
    HandleKeys(*input);
}

void FocusNavigator::OnSceneUnload() {
    // With the focus empty no ring is drawn, and the next key starts from the first target.
    _focused = {};
}

void FocusNavigator::HandleKeys(Input& input) {
    struct Arrow {
        Key key;
        Vec2 direction;
    };
    // Directions are in window pixels, where y grows downwards, so Up is -1.
    static constexpr Arrow kArrows[] = {
        {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    bool tab = input.KeyWentDown(Key::Tab), backTab = input.KeyWentDown(Key::BackTab);
    bool press = input.KeyWentDown(Key::Enter) || input.KeyWentDown(Key::Space);
    bool arrow = false;
    for (const Arrow& a : kArrows) arrow = arrow || input.KeyWentDown(a.key);
    // Most updates end here, before the costly search for targets; the ring's pass is not added
    // until a first key comes either.
    if (!arrow && !tab && !backTab && !press) return;
    EnsurePass();

    // The first key only shows the focus. A focus that a tap could no longer
    // reach (a pop-up covers it, it went away) starts again from the first
    // target.
    auto targets = Targets();
    bool reachable = std::any_of(targets.begin(), targets.end(),
                                 [this](const Target& t) { return t.object == Focused(); });
    if (!reachable || !_shown) {
        // A focus that is still reachable but hidden is kept and only shown again. With no targets
        // at all it is cleared, and the ring stays off.
        if (!reachable)
            _focused = targets.empty() ? Ref<SceneObject>() : Ref<SceneObject>(targets.front().object);
        _shown = Focused() != nullptr;
        return;
    }
    for (const Arrow& a : kArrows) {
        if (!input.KeyWentDown(a.key)) continue;
        // Left and Right change a usable slider and never leave it; Up, Down and Tab move on from
        // it.
        if (a.direction.y == 0 && AdjustSlider(a.direction.x)) continue;
        Move(targets, a.direction);
    }
    if (tab) Step(targets, 1);
    if (backTab) Step(targets, -1);
    if (press) Press(input);
}

void FocusNavigator::Move(const std::vector<Target>& targets, Vec2 direction) {
    auto current = std::find_if(targets.begin(), targets.end(),
                                [this](const Target& t) { return t.object == Focused(); });
    if (current == targets.end()) {
        if (!targets.empty()) _focused = Ref<SceneObject>(targets.front().object);
        return;
    }
    const Target from = *current;
    Vec2 c = from.Centre();
    const Target* best = nullptr;
    float bestScore = 0;
    for (const Target& t : targets) {
        if (t.object == from.object) continue;
        Vec2 d = t.Centre() - c;
        float along = d.x * direction.x + d.y * direction.y;
        // Beyond the current target, not a neighbour a little out of line.
        float half = direction.x != 0 ? std::min(from.px.w, t.px.w) : std::min(from.px.h, t.px.h);
        // Between targets 100 and 60 pixels wide, the centre must lie at least 30 pixels further
        // on.
        if (along < std::max(1.0f, half * 0.5f)) continue;
        // The direction is a unit step along one axis, so this is the plain distance along the
        // other one.
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Targets in line with the current one (their spans overlap across
        // the direction of travel) win over nearer ones off to the side.
        bool inLine = direction.x != 0 ? (t.px.y < from.px.y + from.px.h && from.px.y < t.px.y + t.px.h)
                                       : (t.px.x < from.px.x + from.px.w && from.px.x < t.px.x + t.px.w);
        // A target in line, 200 along and 20 across, scores 210; one off to the side, 100 along
        // and 50 across, scores 250 and loses though it is nearer.
        float score = along + across * (inLine ? 0.5f : 3.0f);
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    // With nothing further on in that direction the focus stays; only Step wraps around.
    if (best) _focused = Ref<SceneObject>(best->object);
}

void FocusNavigator::Step(const std::vector<Target>& targets, int by) {
    if (targets.empty()) return;
    auto current = std::find_if(targets.begin(), targets.end(),
                                [this](const Target& t) { return t.object == Focused(); });
    long n = static_cast<long>(targets.size());
    // When the focus is not in the list, these starting values make a forward step land on the
    // first target and a backward step on the last.
    long i = current == targets.end() ? (by > 0 ? -1 : 0) : current - targets.begin();
    // The remainder of a negative number is negative in C++, hence the added n: from 0 back by 1
    // among 4 gives -1, then 3.
    long next = ((i + by) % n + n) % n;
    _focused = Ref<SceneObject>(targets[static_cast<size_t>(next)].object);
}

void FocusNavigator::Press(Input& input) {
    auto rect = RectOf(Focused());
    if (!rect) return;
    input.Tap({rect->x + rect->w / 2, rect->y + rect->h / 2});
    // OnPhase compares this with the frame count: a key in frame 100 stores 101, and a pointer
    // press seen in frame 101 leaves the ring on.
    _ownTapFrame = Engine::Current().FrameCount() + 1;
}

bool FocusNavigator::AdjustSlider(float direction) {
    SceneObject* object = Focused();
    auto* slider = object ? object->GetComponent<Slider>() : nullptr;
    if (!slider || !slider->IsInteractable()) return false;
    float step = (slider->maxValue - slider->minValue) / 10.0f;
    // Whole-number sliders need a step of at least 1: a range of 0 to 4 gives 0.4, which rounds to
    // 0 and would never move. A range of 0 to 50 steps by 5.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    slider->SetValue(slider->Value() + direction * step);
    return true;
}

void FocusNavigator::EnsurePass() {
    if (_passAdded) return;
    Renderer* renderer = Engine::Current().Find<Renderer>();
    // The flag is still unset here, so the next key tries again once there is a renderer.
    if (!renderer) return;
    _passAdded = true;
    // Above every canvas (the user interface draws at 100).
    renderer->AddPass(900, "focus", [this](Renderer& r) { DrawRing(r); });
}

void FocusNavigator::DrawRing(Renderer& renderer) {
    auto rect = FocusRect();
    if (!rect) return;
    float t = std::max(3.0f, std::round(4.0f * renderer.DpiScale()));
    float gap = t;
    Rect r{rect->x - gap - t, rect->y - gap - t, rect->w + 2 * (gap + t), rect->h + 2 * (gap + t)};
    // A target reaching the window's edges gets its ring inside them, where it can be seen.
    const Vec2 screen = renderer.ScreenSize();
    const float left = std::max(0.0f, r.x), top = std::max(0.0f, r.y);
    const float right = std::min(screen.x, r.x + r.w), bottom = std::min(screen.y, r.y + r.h);
    if (right - left < 3 * t || bottom - top < 3 * t) return;
    r = {left, top, right - left, bottom - top};
    // Four bars, with the corners cut so the ring reads as rounded.
    renderer.FillRect({r.x + t, r.y, r.w - 2 * t, t}, ringColor);
    renderer.FillRect({r.x + t, r.y + r.h - t, r.w - 2 * t, t}, ringColor);
    renderer.FillRect({r.x, r.y + t, t, r.h - 2 * t}, ringColor);
    renderer.FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, ringColor);
}

}  // namespace engine
