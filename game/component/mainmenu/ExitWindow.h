// The question whether to leave the game, asked when Escape (or Backspace) is
// pressed on the bare main panel. It sits on the same object as a
// `ModalWindow`, which shows it over the backdrop; Escape while it is shown
// closes it through the backdrop like any pop-up.
//
// It may open only while the main panel is up: the panel's closing clears
// that and its reopening sets it again, so Escape inside a menu window closes
// the window and never reaches this question. While any pop-up is open the
// press belongs to that pop-up.
//
// `Quit`, the confirm button, logs "app_exit" and asks the engine to end the
// run; the program then leaves its frame loop and closes the store.
#pragma once

#include "engine/core/SceneObject.h"

namespace App::Component::Common {
class ModalWindow;
}

namespace App::Component::MainMenu {

class ExitWindow : public engine::Component {
  public:
    void Quit();

    bool IsHidden() const { return _isHidden; }
    bool CanShow() const { return _canShow; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Open() { _canShow = true; }
    void Close() { _canShow = false; }
    void SetHidden() { _isHidden = true; }

    engine::Ref<Common::ModalWindow> _modalWindow;
    bool _isHidden = true;
    bool _canShow = true;
};

}  // namespace App::Component::MainMenu
