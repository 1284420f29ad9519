// Fitting the camera to the board.
#include "tools/levelsim/BoardCamera.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/component/game/TileBackground.h"

namespace LevelSim {

using App::Component::Game::TileBackground;

void BoardCamera::OnEnable() {
    Listen(TileBackground::OnSize, &BoardCamera::Fit);
}

void BoardCamera::Fit(float width, float height) {
    auto* camera = Object()->GetComponent<engine::Camera>();
    if (!camera) return;
    // The board spans x from 0 to width and y from 0 down to -height.
    const engine::Vec3 p = Object()->Position();
    Object()->SetPosition({width * 0.5f, -height * 0.5f, p.z});
    camera->orthographicSize = 1.1f * std::max(height * 0.5f, width * 0.5f / camera->Aspect());
}

}  // namespace LevelSim
