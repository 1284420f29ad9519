// Queue and per-frame state of the pointer and keys. Dispatch to handlers is
// filled in by the pointer dispatch code.
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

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

bool Input::KeyWentDown(Key key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

SceneObject* Input::PressedObject() const {
    return _pressed.Get();
}

SceneObject* Input::HitTest(Vec2, bool* overUi) const {
    if (overUi) *overUi = false;
    return nullptr;
}

void Input::OnPhase(Phase phase) {
    if (phase != Phase::Input) return;
    _keysDown.clear();
    _keyCodesDown.clear();
    _wentDown = _wentUp = false;
    _frameStart = _position;
    auto queue = std::move(_queue);
    _queue.clear();
    for (auto& e : queue) Handle(e);
    _delta = _position - _frameStart;
}

void Input::OnSceneUnload() {
    _pressed = nullptr;
    _held = false;
    _dragging = false;
}

void Input::Handle(const Queued& e) {
    switch (e.kind) {
        case Kind::Down:
            Press(e.px);
            break;
        case Kind::Move:
            Drag(e.px);
            break;
        case Kind::Up:
            Release(e.px);
            break;
        case Kind::Key:
            _keysDown.push_back(e.key);
            _keyCodesDown.push_back(e.code);
            break;
    }
}

void Input::Press(Vec2 px) {
    _position = px;
    _held = true;
    _wentDown = true;
    _pressPosition = px;
}
void Input::Drag(Vec2 px) {
    _position = px;
}
void Input::Release(Vec2 px) {
    _position = px;
    _held = false;
    _wentUp = true;
}

}  // namespace engine
