// Orthographic conversions between world, viewport and screen points.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Registration puts the camera in the list that Main() searches, so only enabled cameras can
// become the main one.
void Camera::OnEnable() {
    Engine::Current().Get<RenderRegistry>().Add(this);
}

void Camera::OnDisable() {
    // During teardown the engine or its registry may already be gone; then there is nothing to
    // leave.
    if (Engine* engine = Engine::TryCurrent())
        if (auto* registry = engine->Find<RenderRegistry>()) registry->Remove(this);
}

// Returns null when no live camera is registered, so callers must check.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::Current().Cameras()) {
        if (c->Object()->DestroyPending()) continue;
        if (c->Object()->Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::PixelSize() const {
    Vec2 s = Engine::Current().Get<Renderer>().ScreenSize();
    // At least one pixel each way, so the divisions by this size below never meet zero.
    return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

float Camera::Aspect() const {
    Vec2 s = PixelSize();
    return s.x / s.y;
}

float Camera::UnitsPerPixel() const {
    // With orthographicSize 5 and 960 pixels of height: 10 / 960, about 0.0104 units.
    return 2.0f * orthographicSize / PixelSize().y;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = Object()->Position();
    float h = 2.0f * orthographicSize;
    float w = h * Aspect();
    // At 540x960 and size 5 the view is 5.625 by 10 units, so 2.5 above the camera gives y 0.75.
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Vec3 c = Object()->Position();
    float h = 2.0f * orthographicSize;
    float w = h * Aspect();
    return {c.x + (viewport.x - 0.5f) * w, c.y + (viewport.y - 0.5f) * h, c.z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 px = PixelSize();
    Vec3 v = WorldToViewportPoint(world);
    // Viewport y grows upwards and pixels downwards, hence the flip: 0.75 of 960 becomes row 240.
    return {v.x * px.x, (1.0f - v.y) * px.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 px = PixelSize();
    return ViewportToWorldPoint({screen.x / px.x, 1.0f - screen.y / px.y, screen.z});
}

}  // namespace engine
