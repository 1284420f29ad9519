// Queued pointer and key events, per-frame state, and dispatch of pointer
// events to handler components (see Input.h for the rules).
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Turns queued pointer, wheel and key events into per-frame state and calls on handler components.
// The public entry points only append to _queue; OnPhase replays it in order during the Input
// phase, and Handle passes each event on. Press picks the objects that will take the click, the
// drag and the release, and Move and Release keep using them wherever the pointer goes. Send makes
// the press and drag calls, asking Takes which components want the event, while Scroll finds its
// own receiver.
bool Takes(const Component* c, PointerEvent e) {
    auto* h = dynamic_cast<const IPointerHandler*>(c);
    return h && c->IsActiveAndEnabled() && h->HandlesPointerEvent(e);
}

bool HasHandler(const SceneObject* o, PointerEvent e) {
    if (o->DestroyPending() || !o->ActiveInHierarchy()) return false;
    for (auto& c : o->Components())
        if (Takes(c.get(), e)) return true;
    return false;
}

}  // namespace

// Nothing is dispatched here, so handlers run in OnPhase and not inside the caller.
void Input::PointerDown(Vec2 px) {
    _queue.push_back({Kind::Down, px});
}
void Input::PointerMove(Vec2 px) {
    _queue.push_back({Kind::Move, px});
}
void Input::PointerUp(Vec2 px) {
    _queue.push_back({Kind::Up, px});
}
void Input::KeyDown(Key key, int sdlKey) {
    _queue.push_back({Kind::Key, {}, key, sdlKey});
}
void Input::Wheel(Vec2 px, Vec2 notches) {
    _queue.push_back({Kind::Wheel, px, Key::Other, 0, notches});
}
// Both events join the same queue, so _wentDown and _wentUp can both be set in one frame.
void Input::Tap(Vec2 px) {
    PointerDown(px);
    PointerUp(px);
}

// Stays true until the next Input phase clears the list.
bool Input::KeyWentDown(Key key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

// Returns the object under a window pixel, or null, and tells through the optional overUi whether
// it is an interface element. Callers use that answer to decide whether an event may climb to the
// parents.
SceneObject* Input::HitTest(Vec2 px, bool* overUi) const {
    if (overUi) *overUi = false;
    Engine& engine = Engine::Current();
    Graphic* graphic = nullptr;
    if (auto* ui = engine.Find<UiSystem>()) {
        ui->UpdateLayouts();
        graphic = ui->Raycast(px);
    }
    auto uiHit = [&] {
        if (overUi) *overUi = true;
        return graphic->Object();
    };
    // What is drawn on top is hit first: a canvas over the world's top
    // layer, then the top layer, then the rest of the interface, then the
    // rest of the world.
    const Canvas* canvas = graphic ? Canvas::Of(graphic->Object()) : nullptr;
    if (graphic && canvas && UiSystem::OverWorldTop(*canvas)) return uiHit();
    Collider2D* hit = nullptr;
    // Switching the raycaster off hides world objects only; interface elements are still hit.
    if (raycasterEnabled) {
        if (Camera* camera = Camera::Main()) {
            Vec3 world = camera->ScreenToWorldPoint({px.x, px.y, 0});
            hit = Collider2D::TopmostAt(world.xy());
        }
    }
    if (hit) {
        auto* sprite = hit->Object()->GetComponent<SpriteRenderer>();
        if (sprite && sprite->Enabled() && sprite->OnTopLayer()) return hit->Object();
    }
    if (graphic) return uiHit();
    return hit ? hit->Object() : nullptr;
}

void Input::OnPhase(Phase phase) {
    if (phase != Phase::Input) return;
    _keysDown.clear();
    _keyCodesDown.clear();
    _wentDown = _wentUp = false;
    // Kept because Release needs the previous frame's movement when the pointer goes up without
    // moving in its own frame.
    _lastFrameDelta = _delta;
    _frameStart = _position;
    _movedThisFrame = false;
    // Events queued by handlers while these run wait for the next frame.
    auto queue = std::move(_queue);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before handlers
    // can add to it.
    _queue.clear();
    for (auto& e : queue) Handle(e);
    _delta = _position - _frameStart;
}

void Input::OnSceneUnload() {
    // A scene that switched the world raycaster off (a board resolving a
    // pair when the level ended) does not leave the next scene untappable.
    raycasterEnabled = true;
    Cancel();
}

// Forgets the press without sending Up or EndDrag. _held stays as it is, so if the pointer is
// still down, later moves find no drag target and the release reaches no handler.
void Input::Cancel() {
    _pressed = nullptr;
    _clickTarget = nullptr;
    _dragTarget = nullptr;
    _hit = nullptr;
    _dragging = false;
    _eligibleForClick = false;
}

void Input::Handle(const Queued& e) {
    switch (e.kind) {
        case Kind::Down:
            Press(e.px);
            break;
        case Kind::Move:
            Move(e.px);
            break;
        case Kind::Up:
            Release(e.px);
            break;
        case Kind::Key:
            // The two lists grow together, so the same index in both describes the same key event.
            _keysDown.push_back(e.key);
            _keyCodesDown.push_back(e.code);
            break;
        case Kind::Wheel:
            Scroll(e.px, e.notches);
            break;
    }
}

PointerEventData Input::EventData(Vec2 delta) const {
    PointerEventData d;
    d.position = _position;
    d.delta = delta;
    d.pressPosition = _pressPosition;
    d.pressObject = _hit.Get();
    d.overUi = _pressOverUi;
    return d;
}

// An interface hit climbs through the parents until one takes the event; a world hit is offered to
// the hit object alone.
SceneObject* Input::Target(SceneObject* hit, PointerEvent e, bool bubble) const {
    for (SceneObject* o = hit; o; o = bubble ? o->Parent() : nullptr)
        if (HasHandler(o, e)) return o;
    return nullptr;
}

// One drag event is enough to qualify, so an object that takes only Drag is found too.
SceneObject* Input::DragTarget(SceneObject* hit, bool bubble) const {
    for (SceneObject* o = hit; o; o = bubble ? o->Parent() : nullptr)
        if (HasHandler(o, PointerEvent::BeginDrag) || HasHandler(o, PointerEvent::Drag) ||
            HasHandler(o, PointerEvent::EndDrag))
            return o;
    return nullptr;
}

void Input::Send(SceneObject* target, PointerEvent e, const PointerEventData& data) {
    if (!target) return;
    // Handlers may destroy or disable one another: take the list first and
    // check each again before calling it.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->Components())
        if (Takes(c.get(), e)) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        // Takes runs a second time because an earlier handler in this loop may have disabled the
        // component or changed what it accepts.
        if (!c || !Takes(c, e) || target->DestroyPending()) continue;
        auto* h = dynamic_cast<IPointerHandler*>(c);
        switch (e) {
            case PointerEvent::Down:
                h->OnPointerDown(data);
                break;
            case PointerEvent::Up:
                h->OnPointerUp(data);
                break;
            case PointerEvent::Click:
                h->OnPointerClick(data);
                break;
            case PointerEvent::BeginDrag:
                h->OnBeginDrag(data);
                break;
            case PointerEvent::Drag:
                h->OnDrag(data);
                break;
            case PointerEvent::EndDrag:
                h->OnEndDrag(data);
                break;
        }
    }
}

// Unlike Send, this stops after the first handler that wants the wheel, so nested lists do not
// scroll together. The pointer position and any press in progress are left untouched.
void Input::Scroll(Vec2 px, Vec2 notches) {
    bool overUi = false;
    for (SceneObject* o = HitTest(px, &overUi); o; o = overUi ? o->Parent() : nullptr) {
        // An object that is skipped does not end the search; the loop still moves on to its
        // parent.
        if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components()) {
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (!h || !c->IsActiveAndEnabled() || !h->HandlesScroll()) continue;
            PointerEventData data;
            data.position = px;
            data.delta = notches;
            data.overUi = overUi;
            h->OnScroll(data);
            return;
        }
    }
}

void Input::Press(Vec2 px) {
    // A second press while one is held counts as movement, so it cannot replace the targets of the
    // first.
    if (_held) {
        Move(px);
        return;
    }
    _held = true;
    _wentDown = true;
    // Moving _frameStart here keeps the jump to the press point out of the frame's delta: with the
    // pointer last at (10, 10), a press at (200, 50) and a move to (205, 50) give (5, 0).
    _position = _frameStart = _pressPosition = _lastEventPosition = px;
    _movedThisFrame = false;
    _lastFrameDelta = {};
    _dragging = false;

    bool overUi = false;
    SceneObject* hit = HitTest(px, &overUi);
    _pressOverUi = overUi;
    _hit = hit;
    SceneObject* down = Target(hit, PointerEvent::Down, overUi);
    SceneObject* click = Target(hit, PointerEvent::Click, overUi);
    _clickTarget = click;
    _dragTarget = DragTarget(hit, overUi);
    // The object that takes Down also receives Up; if none takes Down, the click target receives
    // Up instead.
    _pressed = down ? down : click;
    _eligibleForClick = click != nullptr;
    // Sent last, so the press is fully recorded before any handler runs.
    Send(down, PointerEvent::Down, EventData({}));
}

void Input::BeginDrag() {
    SceneObject* drag = _dragTarget.Get();
    _dragging = true;
    Send(drag, PointerEvent::BeginDrag, EventData({}));
    // When a list around a button starts to drag, the button gets its Up now and loses the click.
    // If one object is both pressed and dragged, it keeps both until the release.
    if (SceneObject* pressed = _pressed.Get(); pressed && pressed != drag) {
        Send(pressed, PointerEvent::Up, EventData({}));
        _pressed = nullptr;
        _eligibleForClick = false;
    }
}

void Input::Move(Vec2 px) {
    // Measured before _lastEventPosition is overwritten on the next line.
    Vec2 step = px - _lastEventPosition;
    _position = _lastEventPosition = px;
    if (!_held) return;
    if (step.x != 0 || step.y != 0) _movedThisFrame = true;
    SceneObject* drag = _dragTarget.Get();
    if (!drag) return;
    if (!_dragging) {
        bool immediate = false;
        for (auto& c : drag->Components())
            if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && c->IsActiveAndEnabled())
                immediate = immediate || h->DragsImmediately();
        // Distance is taken from the press point, not the last event, so slow movement adds up.
        // With a dragThreshold of 10, going from (100, 100) to (106, 108) gives exactly 10 and
        // starts the drag.
        float distance = (px - _pressPosition).Length();
        if (distance >= dragThreshold || (immediate && distance > 0)) BeginDrag();
    }
    // Also runs in the move that began the drag, so BeginDrag is followed by a first Drag with
    // this step. Both fields are read afresh because a BeginDrag handler may have led to Cancel.
    if (_dragging) Send(_dragTarget.Get(), PointerEvent::Drag, EventData(step));
}

void Input::Release(Vec2 px) {
    if (!_held) {
        _position = _lastEventPosition = px;
        return;
    }
    // A release at a new place first counts as a move, so the last step still reaches the drag
    // target.
    if (px != _lastEventPosition) Move(px);
    // Gives EndDrag the speed of the gesture. If the last frame moved (12, 0) and the release
    // arrives alone in the next, the delta is (12, 0); after a frame of rest it is zero.
    Vec2 lastFrame = _movedThisFrame ? _position - _frameStart : _lastFrameDelta;
    _held = false;
    _wentUp = true;
    PointerEventData data = EventData(lastFrame);

    SceneObject* pressed = _pressed.Get();
    SceneObject* click = _clickTarget.Get();
    SceneObject* drag = _dragging ? _dragTarget.Get() : nullptr;
    bool eligible = _eligibleForClick;
    // The targets and data are copied first because this clears them, _hit included; handlers then
    // run with no press left over.
    Cancel();

    Send(pressed, PointerEvent::Up, data);
    if (eligible && click) {
        bool overUi = false;
        SceneObject* now = HitTest(px, &overUi);
        // The click counts only if the release point still leads to the same click target; another
        // child of the same button qualifies.
        if (Target(now, PointerEvent::Click, overUi) == click) Send(click, PointerEvent::Click, data);
    }
    Send(drag, PointerEvent::EndDrag, data);
}

}  // namespace engine
