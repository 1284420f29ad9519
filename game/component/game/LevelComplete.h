// The win window of a level: a title with the level number, the score
// counted up from 0, the earned stars lit one by one, and the "new record"
// badge when this play stored a better best score. It opens once, at the end
// of a won level, and stays until the scene is left through its buttons; its
// next-level button first records which level the level map should open.
//
// Opening: the title, the backdrop, the window drawn above it and grown from
// nothing (0.5 s, out-bounce); then the count, one star every 0.2 s and the
// badge. All of it runs on real time, so it moves while the game clock is
// stopped. The window is centred and invisible (scale 0) until shown, and
// must be enabled from the start of the level to hear of a new best score.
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
namespace App::Component::Level {
class LevelStars;
}

namespace App::Component::Game {

class NewRecord;

class LevelComplete : public engine::Component {
  public:
    static constexpr const char* OpenLevelKey = "open_level_id";

    // Settings.
    engine::Ref<engine::LocalizedText> titleText;  // one placeholder: the level number
    engine::Ref<Common::Fader> fader;
    engine::Ref<Common::Counter> score;
    engine::Ref<App::Component::Level::LevelStars> stars;
    engine::Ref<NewRecord> newRecord;

    void Show();
    // Writes "open_level_id": the played level's number + 1. A level whose
    // key is not a number (a handed-in test level) writes nothing.
    void OpenNextLevel();
    // The game manager stored a better best score.
    void ShowNewRecord(int score);

    bool HasNewRecord() const { return _showNewRecord; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Task OpenWindow();
    engine::Task ShowStars();

    bool _showNewRecord = false;
    engine::SceneObject* _transform = nullptr;
    engine::Tween _scale;
    engine::Coroutine _opening, _stars;
};

}  // namespace App::Component::Game
