// The pause window of a level (a ResultWindow): a title with the level
// number, the score and the stars so far. While it is open the game clock
// stands still (the window holds it): the countdown, the multiplier's drain
// and every game-clock animation and wait hold where they are. The game
// manager's status is left alone.
//
// Opening (from `Show`): the clock stops, the backdrop shows and a tap on it
// (or Escape) closes the window, which grows from nothing (0.5 s, out-bounce);
// then the score counts up and the stars light one by one. Closing (from
// `Hide`): the backdrop hides, the window shrinks away (0.3 s, out-cubic),
// and only then does the clock run again. Both run on real time. A second
// `Show` while the window is open or closing does nothing, as does a `Hide`
// while it is closed or already closing, or in the frame of the `Show` (the
// Escape press that opened the window reaches the backdrop too). The window
// does not open over another pop-up: the press belongs to that pop-up.
#pragma once

#include "engine/core/ClockHold.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/ResultWindow.h"

namespace App::Component::Game {

class LevelPause : public ResultWindow {
  public:
    LevelPause() : ResultWindow("level pause") {}

    // The backdrop's alpha while paused: dark enough that the board cannot
    // be studied with the clock stopped.
    float backdropFade = 1.0f;

    // The pause button (and Escape, through the game manager).
    void Show();
    // A tap on the backdrop, Escape while open, the continue button.
    void Hide();

    // From the start of the opening to the end of the closing. The window
    // counts as an open pop-up meanwhile (ModalWindow::AnyOpen).
    bool IsPaused() const { return _open.Held(); }

  protected:
    // A window put away while open or closing is closed: its clock hold ends
    // with it, and it can open again.
    void OnDisable() override;
    // A tap on the backdrop closes the window.
    void BackdropShown(Common::Fader& backdrop) override;

  private:
    engine::Task CloseWindow();

    Common::ModalWindow::OpenMark _open;
    engine::ClockHold _hold;
    engine::Subscription _backdropTap;
    unsigned long long _shownFrame = 0;
    engine::Coroutine _closing;
};

}  // namespace App::Component::Game
