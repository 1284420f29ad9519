// What a component implements to hear the pointer. The input service calls
// these on every enabled handler component of the object that takes the event.
//
// Positions are window pixels, origin top-left, y down (as Input reports them).
// A user-interface event that no handler on the hit element takes goes on to
// its parents: a button inside a scroll view takes the click while the drag
// goes to the scroll view.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class PointerEvent { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 delta;          // movement since the previous event of this press (see Input.h for end of drag)
    Vec2 pressPosition;  // where the press started
    SceneObject* pressObject = nullptr;  // the object the press first hit (UI element or collider object)
    bool overUi = false;                 // the press was taken by a user-interface element
};

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // The mouse wheel or a touchpad's two-finger scroll over the handler's
    // element; `delta` is in wheel notches (x to the right, y away from the
    // player), and `position` is where the pointer stands.
    virtual void OnScroll(const PointerEventData&) {}
    // Whether the wheel goes to this handler. Off unless asked for, so that
    // a handler taking every other event (a tile, a button) lets the wheel
    // pass on to the scrolling list around it.
    virtual bool HandlesScroll() const { return false; }

    // The events this handler takes; the others pass on to the parents.
    virtual bool HandlesPointerEvent(PointerEvent) const { return true; }
    // Starts a drag on the first movement instead of after the drag threshold
    // (a slider follows the finger at once).
    virtual bool DragsImmediately() const { return false; }
};

}  // namespace engine
