// Fitting the background to the camera's view.
#include "game/component/layout/CameraBackground.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace App::Component::Layout {

// Resizes the sprite and moves it onto the main camera on each late update, so changes in zoom,
// screen shape or position are picked up.
void CameraBackground::Awake() {
    _sprite = Object()->GetComponent<engine::SpriteRenderer>();
}

void CameraBackground::LateUpdate() {
    Fit();
}

void CameraBackground::Fit() {
    engine::Camera* camera = engine::Camera::Main();
    if (!_sprite || !camera || aspect <= 0) return;
    const float height = 2 * camera->orthographicSize;
    const float width = height * camera->Aspect();
    if (height <= 0 || width <= 0) return;
    engine::Vec2 size{width, width / aspect};
    // Matching the width left the height short, so match the height instead: at aspect 0.5625, a 5
    // × 10 view gives 8.89 high, hence 5.625 × 10.
    if (size.y < height) size = {height * aspect, height};
    _sprite->size = size;
    const engine::Vec3 c = camera->Object()->Position();
    Object()->SetPosition({c.x, c.y, Object()->Position().z});
}

}  // namespace App::Component::Layout
