// The scene registry. Each scene's builder lives beside its area; this file
// only names them. "blank" is a bare scene with a camera, for tools and for
// runs that want an empty screen.
#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace App::Scenes {

namespace {

void BuildBlank() {
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
}

}  // namespace

void RegisterAll(engine::Engine& engine) {
    engine.RegisterScene("blank", BuildBlank);
}

std::string StartScene() {
    return "blank";
}

}  // namespace App::Scenes
