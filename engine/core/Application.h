// The application's place on the device: whether it has the player's
// attention. The platform reports the window losing the focus, being
// minimised or the app going to the background as a loss, and the way back
// as a gain; tests report them by hand. Screens that must not run on without
// the player (a timed level) listen and pause themselves; nothing resumes by
// itself.
#pragma once

#include "engine/core/Event.h"

namespace engine {

class Application {
  public:
    using FocusChanged = void(bool hasFocus);
    static inline Event<FocusChanged> OnFocusChanged;

    // Raises OnFocusChanged when the state changes.
    static void SetFocus(bool hasFocus) {
        if (hasFocus == s_hasFocus) return;
        s_hasFocus = hasFocus;
        OnFocusChanged(hasFocus);
    }
    static bool HasFocus() { return s_hasFocus; }
    // A new engine starts focused.
    static void Reset() { s_hasFocus = true; }

  private:
    static inline bool s_hasFocus = true;
};

}  // namespace engine
