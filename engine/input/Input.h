// The pointer and the keyboard. The window layer feeds raw events (pixels,
// top-left origin, y down) into this service at any time; they are queued and
// handled at the start of the frame, in `Phase::Input`, so every component of
// a frame sees the same state. One pointer only: a second press before the
// first release is taken as a move of the same pointer.
//
// A press goes to the topmost user-interface element under the pointer that
// catches hits (see engine/ui/UiSystem.h); when none does and
// `raycasterEnabled` is set, to the topmost world object with a 2D collider
// under it (engine/input/Collider2D.h), through the main camera. A world
// object drawn on the top sorting layer lies over the interface (see
// engine/render/SpriteRenderer.h) and takes the press before it, unless a
// canvas drawn over that layer catches it first. Handlers are
// the components implementing IPointerHandler: a user-interface event goes to
// the nearest element at or above the hit one that has a handler for it; a
// world event goes to the hit object only.
//
// The object that took the press gets the release. A click is a press and a
// release over the same element. A drag begins once the pointer has moved
// `dragThreshold` pixels from the press (at once for handlers that ask); when
// the drag goes to another object than the press (a scroll view around a
// button), the pressed object gets its release at that moment and no click.
// The end of a drag carries, as its delta, the pointer's movement during the
// last frame in which it was held: the frame of the release when it moved in
// that frame, else the frame before.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerHandler.h"

namespace engine {

class SceneObject;

enum class Key { Escape, Left, Right, Up, Down, Enter, Space, Tab, BackTab, Other };

class Input : public Service {
  public:
    // Raw events from the window layer, in pixels.
    void PointerDown(Vec2 px);
    void PointerMove(Vec2 px);
    void PointerUp(Vec2 px);
    // `sdlKey` keeps the platform's key code (for keys that map to Key::Other).
    void KeyDown(Key key, int sdlKey = 0);
    // The wheel (or a touchpad) turned by `notches` with the pointer at `px`:
    // goes to the nearest element at or above the one under the pointer
    // whose handler takes it (IPointerHandler::HandlesScroll).
    void Wheel(Vec2 px, Vec2 notches);
    // A press and a release at one point (tests, scripted play).
    void Tap(Vec2 px);

    // Escape or the back button went down this frame.
    bool EscapeDown() const { return KeyWentDown(Key::Escape); }
    bool KeyWentDown(Key key) const;
    // The platform key codes that went down this frame, in order.
    const std::vector<int>& KeyCodesDown() const { return _keyCodesDown; }

    bool PointerHeld() const { return _held; }
    bool PointerWentDown() const { return _wentDown; }
    bool PointerWentUp() const { return _wentUp; }
    // Pixels, top-left origin.
    Vec2 PointerPosition() const { return _position; }
    // Pixels moved during the last frame.
    Vec2 PointerDelta() const { return _delta; }

    // The object that took the current press and will get its release, if any.
    SceneObject* PressedObject() const { return _pressed.Get(); }
    // Whether the current (or last) press hit a user-interface element.
    bool PressOverUi() const { return _pressOverUi; }
    bool Dragging() const { return _dragging; }

    // Lets presses that no user-interface element takes reach world objects
    // with 2D colliders.
    bool raycasterEnabled = true;  // back on at every scene load
    // Distance in pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.0f;

    // The object a press at this pixel would hit (the element or collider
    // object itself, before looking for handlers), with the same rules as a
    // real press.
    SceneObject* HitTest(Vec2 px, bool* overUi = nullptr) const;

    void OnPhase(Phase phase) override;
    void OnSceneUnload() override;

  private:
    enum class Kind { Down, Move, Up, Key, Wheel };
    struct Queued {
        Kind kind;
        Vec2 px;
        Key key = Key::Other;
        int code = 0;
        Vec2 notches{};
    };

    void Handle(const Queued& e);
    void Press(Vec2 px);
    void Scroll(Vec2 px, Vec2 notches);
    void Move(Vec2 px);
    void Release(Vec2 px);
    void BeginDrag();
    PointerEventData EventData(Vec2 delta) const;
    // The object at or above `hit` that handles `e` (UI bubbles; the world does not).
    SceneObject* Target(SceneObject* hit, PointerEvent e, bool bubble) const;
    SceneObject* DragTarget(SceneObject* hit, bool bubble) const;
    static void Send(SceneObject* target, PointerEvent e, const PointerEventData& data);
    void Cancel();

    std::vector<Queued> _queue;
    std::vector<Key> _keysDown;
    std::vector<int> _keyCodesDown;
    bool _held = false, _wentDown = false, _wentUp = false;
    bool _pressOverUi = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    bool _movedThisFrame = false;
    Vec2 _position{}, _delta{}, _frameStart{}, _lastFrameDelta{}, _pressPosition{};
    Vec2 _lastEventPosition{};
    Ref<SceneObject> _hit, _pressed, _clickTarget, _dragTarget;
};

}  // namespace engine
