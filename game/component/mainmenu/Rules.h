// The rules window of the main menu. Once it has faded in, the rules text
// types itself out (3 s), then the picture and the back button pop in with a
// wobble (0.5 s each), one after another. A tap anywhere on the window,
// Enter or Space, or Escape (or Backspace), during that show completes it at
// once; the next Escape closes the window. Each showing logs "open_rules".
//
// It hears its own opening through the class events of the menu windows: it
// hides its parts when a window starts to open and begins the show when a
// window has faded in. Only the shown rules window reacts, so another
// window's opening leaves it alone.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/IPointerHandler.h"
#include "engine/tween/TweenSequence.h"
#include "game/component/mainmenu/AbstractWindow.h"

namespace App::Component::Common {
class PrintText;
class ShakeScale;
}  // namespace App::Component::Common

namespace App::Component::MainMenu {

class Rules : public AbstractWindow, public engine::IPointerHandler {
  public:
    // Settings.
    engine::Ref<Common::PrintText> rulesText;
    engine::Ref<Common::ShakeScale> rulesImage;
    engine::Ref<Common::ShakeScale> backButton;

    // Hides the parts and starts the show; logs "open_rules".
    void Show();
    // Whether the show is still under way.
    bool Showing() const { return _sequence.IsActive(); }

    // A tap anywhere on the window completes the show.
    void OnPointerClick(const engine::PointerEventData&) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Hide();
    void Opening();
    void Opened();
    void Complete();

    engine::TweenSequence _sequence;
};

}  // namespace App::Component::MainMenu
