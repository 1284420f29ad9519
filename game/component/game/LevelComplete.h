// The win window of a level (a ResultWindow): a title with the level number,
// the score counted up from 0, the earned stars lit one by one, and the "new
// record" badge when this play stored a better best score. It opens once, at
// the end of a won level, and stays until the scene is left through its
// buttons; its next-level button first records which level the level map
// should open. The window must be enabled from the start of the level to
// hear of a new best score.
#pragma once

#include "engine/core/Ref.h"
#include "game/component/game/ResultWindow.h"

namespace App::Component::Game {

class NewRecord;

class LevelComplete : public ResultWindow {
  public:
    static constexpr const char* OpenLevelKey = "open_level_id";

    LevelComplete() : ResultWindow("level complete") {}

    // Settings (besides the window's own).
    engine::Ref<NewRecord> newRecord;

    void Show() { Open(); }
    // Writes "open_level_id": the played level's number + 1. A level whose
    // key is not a number (a handed-in test level) writes nothing.
    void OpenNextLevel();
    // The game manager stored a better best score.
    void ShowNewRecord(int score);

    bool HasNewRecord() const { return _showNewRecord; }

  protected:
    void OnEnable() override;
    // The badge drops in once the window has grown.
    void Grown() override;

  private:
    bool _showNewRecord = false;
};

}  // namespace App::Component::Game
