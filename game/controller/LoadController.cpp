// The loading scene's controller.
#include "game/controller/LoadController.h"

#include "game/component/loading/LoadSlider.h"
#include "game/services/SceneLoader.h"

namespace App::Controller {

void LoadController::OnEnable() {
    App::Component::Loading::LoadSlider::OnLoadingCompleted.Add(this, &LoadController::LoadMainScene);
}

void LoadController::OnDisable() {
    App::Component::Loading::LoadSlider::OnLoadingCompleted.Remove(this, &LoadController::LoadMainScene);
}

void LoadController::LoadMainScene() {
    Services::SceneLoader::Instance().StartLoadScene();
}

void LoadController::LoadScene(const std::string& sceneName) {
    Services::SceneLoader::Instance().LoadScene(sceneName);
}

}  // namespace App::Controller
