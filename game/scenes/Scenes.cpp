// The scene registry: every scene of the game by name, and the scene a run
// starts in. "blank" is a bare scene with a camera, for tools and for runs
// that want an empty screen.
//
// The game starts in the loading scene, whose scene loader goes on to the
// main menu, "mainMenu".
#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"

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
    engine.RegisterScene(LoadingScene::kName, LoadingScene::Build);
    engine.RegisterScene(MainMenuScene::kName, MainMenuScene::Build);
    engine.RegisterScene(LevelScene::kName, LevelScene::Build);
    engine.RegisterScene(LevelMapScene::kName, LevelMapScene::Build);
}

std::string StartScene() {
    return LoadingScene::kName;
}

}  // namespace App::Scenes
