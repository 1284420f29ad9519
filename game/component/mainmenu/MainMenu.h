// The central panel of the main menu, which takes turns with the menu's
// windows: a button that leads to a window closes the panel (it fades out
// while the window waits its first 0.3 s), and the panel comes back whenever
// a window starts to close (it waits 0.3 s while the window fades out, then
// fades in). The panel's object stays active; while it is faded out its
// widgets cannot be used, so nothing hidden under a window reacts to a tap
// or to keyboard focus.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
}

namespace App::Component::Common {
class Alpha;
}

namespace App::Component::MainMenu {

class MainMenu : public engine::Component {
  public:
    using OpenAction = void();
    using CloseAction = void();
    // The panel has faded back in.
    static inline engine::Event<OpenAction> OnOpened;
    // The panel starts to fade out.
    static inline engine::Event<CloseAction> OnClosed;

    // Settings: the fade of the panel's canvas group.
    engine::Ref<Common::Alpha> alpha;

    // Brings the panel back (heard on every window's closing).
    void OpenWindow();
    // Fades the panel out (the buttons that lead to a window).
    void CloseWindow();

    // Whether the panel is up or coming back (not closed or closing).
    bool IsUp() const { return _up; }

  protected:
    void OnEnable() override;

  private:
    engine::Task Open();
    engine::Task Close();
    void SetUsable(bool usable);

    engine::Coroutine _running;
    bool _up = true;
};

}  // namespace App::Component::MainMenu
