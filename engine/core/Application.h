// The application's place on the device: whether it has the player's
// attention. The platform reports the window losing the focus, being
// minimised or the app going to the background as a loss, and the way back
// as a gain; tests report them by hand. Screens that must not run on without
// the player (a timed level) listen and pause themselves; nothing resumes by
// itself. The state is the running engine's: a new engine starts focused,
// whatever an earlier one (or one it runs inside) was told.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

class Application {
  public:
    using FocusChanged = void(bool hasFocus);
    static inline Event<FocusChanged> OnFocusChanged;

    // Raises OnFocusChanged when the state changes.
    static void SetFocus(bool hasFocus) {
        Engine* engine = Engine::TryCurrent();
        if (!engine) return;
        Focus& focus = engine->Get<Focus>();
        if (hasFocus == focus.hasFocus) return;
        focus.hasFocus = hasFocus;
        OnFocusChanged(hasFocus);
    }
    static bool HasFocus() {
        Engine* engine = Engine::TryCurrent();
        const Focus* focus = engine ? engine->Find<Focus>() : nullptr;
        return !focus || focus->hasFocus;
    }

  private:
    struct Focus : Service {
        bool hasFocus = true;
    };
};

}  // namespace engine
