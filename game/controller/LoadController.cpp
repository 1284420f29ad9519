// The loading scene's controller.
#include "game/controller/LoadController.h"

#include "game/component/common/Utility.h"
#include "game/managers/DataManager.h"

#include "game/component/loading/LoadSlider.h"
#include "game/services/SceneLoader.h"

namespace App::Controller {

void LoadController::OnEnable() {
    Listen(App::Component::Loading::LoadSlider::OnLoadingCompleted, &LoadController::LoadMainScene);
}

void LoadController::LoadMainScene() {
    // When the saved progress could not be read, the loading screen says so;
    // it stays a moment longer so that the line can be read.
    if (Managers::DataManager::Instance().ProgressProblem()) {
        StartCoroutine(LoadAfterNotice(), "LoadAfterNotice");
        return;
    }
    Services::SceneLoader::Instance().StartLoadScene();
}

engine::Task LoadController::LoadAfterNotice() {
    co_await Utility::WaitForRealTime(kNoticeSeconds);
    Services::SceneLoader::Instance().StartLoadScene();
}

void LoadController::LoadScene(const std::string& sceneName) {
    Services::SceneLoader::Instance().LoadScene(sceneName);
}

}  // namespace App::Controller
