// The start of the game and the scenes' way of changing scene.
//
// In the loading scene it waits for the loading bar to complete and then
// asks the scene loader for the start scene. Its public `LoadScene` is what
// the scenes' buttons call, with the scene name set on the button.
//
// Only one touch is ever reported in this game: the platform passes on the
// first finger and ignores the others while it is down (see
// engine/platform/Platform.h), so there is no multi-touch to switch off here.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace App::Controller {

class LoadController : public engine::Component {
  public:
    void LoadScene(const std::string& sceneName);

    // How long the loading screen stays when it tells of an unreadable save.
    static constexpr float kNoticeSeconds = 4.0f;

  protected:
    void OnEnable() override;

  private:
    void LoadMainScene();
    engine::Task LoadAfterNotice();
};

}  // namespace App::Controller
