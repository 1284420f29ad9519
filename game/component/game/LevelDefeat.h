// The defeat window of a level (a ResultWindow): a title with the level
// number and the score counted up from 0. It opens once, at the end of a
// lost level, grows over the backdrop on real time like the win window, and
// stays until the scene is left through its buttons.
#pragma once

#include "game/component/game/ResultWindow.h"

namespace App::Component::Game {

class LevelDefeat : public ResultWindow {
  public:
    LevelDefeat() : ResultWindow("level defeat") {}

    void Show() { Open(); }
};

}  // namespace App::Component::Game
