// The base of the main menu's full-screen windows (settings, rules, mods,
// achievements): it shows and hides the window with a fade and closes it on
// Escape (or Backspace). A window starts hidden: when first active it puts
// itself in the middle of the screen and deactivates its object, so every
// window must be active when the scene loads.
//
// Opening (`OpenWindow`): activate, raise OnOpening, wait 0.3 s of game time,
// fade in (0.3 s, real time), raise OnOpened. Closing (`CloseWindow`): raise
// OnClosed at once (the main panel starts to come back on it), fade out
// (0.3 s), deactivate. The events belong to the class, so a listener hears
// every window of the menu.
//
// While a pop-up (`ModalWindow`) is open, Escape belongs to it and the window
// ignores the press. A derived window that needs its own first-active step
// calls `Start()` of this class first; one that handles Escape itself
// overrides `Update()` (see Rules).
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Common {
class Alpha;
}

namespace App::Component::MainMenu {

class AbstractWindow : public engine::Component {
  public:
    using OpeningAction = void();
    using OpenAction = void();
    using CloseAction = void();
    // A window starts to open.
    static inline engine::Event<OpeningAction> OnOpening;
    // A window has faded in.
    static inline engine::Event<OpenAction> OnOpened;
    // A window starts to close (raised when closing begins, not at its end).
    static inline engine::Event<CloseAction> OnClosed;

    // Settings: the fade of the window's canvas group.
    engine::Ref<Common::Alpha> alpha;

    // Activates the window and starts its opening.
    void OpenWindow();
    // Starts its closing (nothing when it is closed or closing already).
    void CloseWindow();

    // From the start of an opening to the end of a closing.
    bool IsShown() const { return _shown; }
    bool IsClosing() const { return _closing; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Whether Escape (or Backspace) went down this frame and belongs to this
    // window rather than to an open pop-up.
    static bool BackPressed();

  private:
    engine::Task Open();
    engine::Task Close();

    engine::Coroutine _running;
    bool _shown = false;
    bool _closing = false;
};

}  // namespace App::Component::MainMenu
