// The frame shared by the level's windows over the backdrop: the win, the
// defeat and the pause window. Each is centred and invisible (scale 0) until
// it opens; opening sets the title's level number, shows the backdrop,
// draws the window above it and grows it from nothing (0.5 s, out-bounce);
// once grown, the score counts up from 0 and the earned stars light one
// every 0.2 s. All of it runs on real time, so it moves while the game clock
// is stopped. What a window does besides (the win window's record badge,
// the pause window's clock hold and closing) it adds through the hooks.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class LocalizedText;
}
namespace App::Component::Common {
class Counter;
class Fader;
}  // namespace App::Component::Common
namespace App::Component::Level {
class LevelStars;
}

namespace App::Component::Game {

class ResultWindow : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::LocalizedText> titleText;  // one placeholder: the level number
    engine::Ref<Common::Fader> fader;
    engine::Ref<Common::Counter> score;                    // counts up to the score
    engine::Ref<App::Component::Level::LevelStars> stars;  // none on the defeat window

  protected:
    // `kind` names the window's sequences ("level complete open", ...).
    explicit ResultWindow(std::string kind) : _kind(std::move(kind)) {}

    void Awake() override;

    // Puts the score and stars back to nothing and opens the window; an
    // opening under way starts over rather than running beside the new one.
    void Open();
    // Stops the opening and the stars where they stand.
    void StopOpening();

    // Hooks: the backdrop has just been shown; the window has grown and its
    // count and stars have begun.
    virtual void BackdropShown(Common::Fader& /*backdrop*/) {}
    virtual void Grown() {}

    engine::Ref<engine::SceneObject> _panel;
    engine::Tween _scale;

  private:
    engine::Task OpenWindow();
    engine::Task ShowStars();

    std::string _kind;
    engine::Coroutine _opening, _stars;
};

}  // namespace App::Component::Game
