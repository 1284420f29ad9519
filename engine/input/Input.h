// The pointer and the keyboard. The window layer feeds raw events (pixels,
// top-left origin, y down) into this service at any time; they are queued and
// handled at the start of the frame, in `Phase::Input`, so every component of
// a frame sees the same state. One pointer only: a second press before the
// first release is taken as a move of the same pointer.
//
// A press goes to the topmost user-interface element under the pointer that
// catches hits (see engine/ui/Canvas.h); when none does and `raycasterEnabled`
// is set, to the topmost world object with a 2D collider under it. The object
// that took the press receives the drag and the release; a click is a press
// and a release over the same object.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

enum class Key { Escape, Left, Right, Up, Down, Enter, Space, Other };

class Input : public Service {
  public:
    // Raw events from the window layer, in pixels.
    void PointerDown(Vec2 px);
    void PointerMove(Vec2 px);
    void PointerUp(Vec2 px);
    // `sdlKey` keeps the platform's key code for keys that map to Key::Other.
    void KeyDown(Key key, int sdlKey = 0);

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

    // The object that took the current press (UI or world), if any.
    SceneObject* PressedObject() const;
    // Whether the current (or last) press was taken by a user-interface element.
    bool PressOverUi() const { return _pressOverUi; }

    // Lets presses that no UI element takes reach world objects with 2D colliders.
    bool raycasterEnabled = true;
    // Distance in pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.0f;

    // The topmost object under a pixel position that would take a press, with
    // the same rules as a real press (UI first, then world when enabled).
    SceneObject* HitTest(Vec2 px, bool* overUi = nullptr) const;

    void OnPhase(Phase phase) override;
    void OnSceneUnload() override;

  private:
    enum class Kind { Down, Move, Up, Key };
    struct Queued {
        Kind kind;
        Vec2 px;
        Key key = Key::Other;
        int code = 0;
    };

    void Handle(const Queued& e);
    void Press(Vec2 px);
    void Drag(Vec2 px);
    void Release(Vec2 px);

    std::vector<Queued> _queue;
    std::vector<Key> _keysDown;
    std::vector<int> _keyCodesDown;
    bool _held = false, _wentDown = false, _wentUp = false;
    bool _pressOverUi = false;
    bool _dragging = false;
    Vec2 _position{}, _delta{}, _frameStart{}, _pressPosition{};
    Vec2 _lastDragPosition{};
    Ref<SceneObject> _pressed;
};

}  // namespace engine
