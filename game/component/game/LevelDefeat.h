// The defeat window of a level: a title with the level number and the score
// counted up from 0. It opens once, at the end of a lost level, grows over
// the backdrop on real time like the win window, and stays until the scene
// is left through its buttons.
#pragma once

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

namespace App::Component::Game {

class LevelDefeat : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::LocalizedText> titleText;  // one placeholder: the level number
    engine::Ref<Common::Fader> fader;
    engine::Ref<Common::Counter> goal;  // shows the score

    void Show();

  protected:
    void Awake() override;

  private:
    engine::Task OpenWindow();

    engine::SceneObject* _transform = nullptr;
    engine::Tween _scale;
    engine::Coroutine _opening;
};

}  // namespace App::Component::Game
