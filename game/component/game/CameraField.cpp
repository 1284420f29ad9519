// Camera fitting.
#include "game/component/game/CameraField.h"

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/component/game/TileBackground.h"

namespace App::Component::Game {

void CameraField::Awake() {
    _mainCamera = Object()->GetComponent<engine::Camera>();
}

void CameraField::OnEnable() {
    Listen(TileBackground::OnSize, &CameraField::SetSize);
    Listen(engine::UiSystem::OnScreenResized, &CameraField::Refit);
}

void CameraField::Refit(engine::Vec2) {
    if (_board.x > 0 && _board.y > 0) SetSize(_board.x, _board.y);
}

void CameraField::SetSize(float width, float height) {
    _board = {width, height};
    if (!_mainCamera) _mainCamera = Object()->GetComponent<engine::Camera>();
    if (!_mainCamera || !fieldRect || !canvasRect) return;
    const engine::Rect field = engine::UiLayout::CanvasRect(fieldRect.Get());
    const engine::Rect canvas = engine::UiLayout::CanvasRect(canvasRect.Get());
    // A degenerate rectangle or board would divide by zero; the camera then
    // keeps what it had.
    if (field.w <= 0 || field.h <= 0 || canvas.w <= 0 || canvas.h <= 0 || width <= 0 || height <= 0) return;

    engine::Camera& camera = *_mainCamera;
    if (field.w / field.h > width / height) {
        camera.orthographicSize = canvas.h / field.h * height * 0.5f;
    } else {
        const float aspect = camera.Aspect() > 0 ? camera.Aspect() : canvas.w / canvas.h;
        camera.orthographicSize = canvas.w / field.w * width / (2.0f * aspect);
    }

    // The user interface is not in world space, so the field's offset from
    // the middle of the canvas is turned into world units through the
    // camera's scale: the board's centre then shows over the field's centre.
    const float worldPerUnit = 2.0f * camera.orthographicSize / canvas.h;
    const float offsetX = (field.x + field.w * 0.5f) - (canvas.x + canvas.w * 0.5f);
    const float offsetY = (field.y + field.h * 0.5f) - (canvas.y + canvas.h * 0.5f);
    const engine::Vec3 position = Object()->Position();
    Object()->SetPosition(
        {width * 0.5f - offsetX * worldPerUnit, -0.5f * height - offsetY * worldPerUnit, position.z});
}

}  // namespace App::Component::Game
