// Turns a panel into a pop-up over a shared backdrop (`Fader`): the panel
// grows from nothing with a bounce, can stop the game clock while it is open,
// and closes on a tap on the backdrop or on Escape. Its four events belong to
// the class, so a listener hears every modal window of the scene.
//
// Opening: stop the clock (with stopTimer), show the backdrop, listen to its
// click, draw the panel above it, raise OnOpening, grow to scale 1 (0.5 s,
// out-bounce), raise OnOpened. Closing: hide the backdrop (which drops the
// click listener), raise OnClosing, shrink to 0 (0.3 s, out-cubic), raise
// OnClosed, end the clock hold. Both animations run on real time in the late
// phase, so they play while the clock is stopped, and the clock restarts only
// once the panel has vanished.
//
// The panel's object stays active throughout; closed means scale 0. A window
// put away or destroyed while open or closing ends its clock hold, drops its
// backdrop listener and hides the backdrop, so the screen beneath takes taps.
//
// Besides the class's events, each window tells of its own closing
// (`onClosing`, for a window that stepped aside for it and comes back), and
// `OnAllClosed` tells when the last pop-up of the scene has finished closing
// and given the clock back.
#pragma once

#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/component/common/Fader.h"

namespace App::Component::Common {

class ModalWindow : public engine::Component {
  public:
    using OpeningAction = void();
    using OpenAction = void();
    using ClosingAction = void();
    using CloseAction = void();

    static inline engine::Event<OpeningAction> OnOpening;
    static inline engine::Event<OpenAction> OnOpened;
    static inline engine::Event<ClosingAction> OnClosing;
    static inline engine::Event<CloseAction> OnClosed;
    // The closing of the last pop-up that was open (a modal window or the
    // pause window) has finished and its clock hold has ended: play goes on.
    // Not raised for a window put away or destroyed while up.
    using AllClosedAction = void();
    static inline engine::Event<AllClosedAction> OnAllClosed;

    // This window's own closing has started (raised just after OnClosing).
    engine::InstanceEvent<ClosingAction> onClosing;

    // Settings.
    engine::Ref<Fader> fader;
    bool stopTimer = false;

    void Show();
    void Hide();

    // True from the start of a window's opening to the end of its closing:
    // Escape then belongs to the pop-up, not to the screen beneath it.
    bool IsOpen() const { return _open.Held(); }
    // True from the start of its opening to the start of its closing.
    bool IsShown() const { return _shown; }
    // Whether any pop-up is open: a modal window, or another window that
    // holds an open mark (the pause window), in the current engine.
    static bool AnyOpen();

    // Counts a window as open for AnyOpen() while the mark is held; it ends
    // when released, assigned over or destroyed (a window keeps it as a
    // member and releases it when it is put away). The engine that was
    // current when it was taken counts it, and no other.
    class OpenMark {
      public:
        OpenMark() = default;
        OpenMark(OpenMark&&) noexcept = default;
        OpenMark& operator=(OpenMark&&) noexcept = default;
        OpenMark(const OpenMark&) = delete;
        OpenMark& operator=(const OpenMark&) = delete;
        ~OpenMark() = default;

        static OpenMark Take();
        void Release() { _token.reset(); }
        bool Held() const { return _token != nullptr; }

      private:
        std::shared_ptr<const int> _token;  // the engine's list holds it weakly
    };

    // The pop-up's grow and shrink, on real time in the late phase: a bounce
    // to full size over 0.5 s, and an out-cubic shrink to nothing over 0.3 s.
    // Windows that run open and close sequences of their own use them too.
    static engine::Tween GrowIn(engine::SceneObject* panel);
    static engine::Tween ShrinkAway(engine::SceneObject* panel);

    // Hides the shared backdrop for a window that goes away while it is up
    // (nothing when the backdrop is itself being destroyed, as in a scene unload).
    static void HideBackdrop(Fader* backdrop);

    // For a window whose closing has just ended, its open mark and its clock
    // hold given back: raises OnAllClosed when no other pop-up is up.
    static void ClosingEnded();

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    engine::Task OpenWindow();
    engine::Task CloseWindow();
    // Stops an opening or closing under way, so that the newer one rules.
    void StopRunning();
    void ListenToBackdrop(bool on);

    engine::Coroutine _running;
    engine::Tween _scale;

    engine::ClockHold _hold;            // while open with stopTimer; ends with the window
    engine::Subscription _backdropTap;  // the backdrop's click, while open
    OpenMark _open;                     // from the start of the opening to the end of the closing
    bool _shown = false;                // from the start of the opening to the start of the closing
};

}  // namespace App::Component::Common
