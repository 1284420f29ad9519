// The defeat window of a level (a ResultWindow): a title with the level
// number and the score counted up from 0. It opens once, at the end of a
// lost level, grows over the backdrop on real time like the win window, and
// stays until the scene is left through its buttons.
//
// A level of the player's progress that was passed before (its stored best
// reaches a star) is lost only this time: the window says so in kinder words
// and shows the record that stands, its stars and its best score, in a row
// the window grows taller to hold.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/game/ResultWindow.h"

namespace engine {
class LocalizedText;
}

namespace App::Component::Game {

class LevelDefeat : public ResultWindow {
  public:
    static constexpr const char* kTitle = "Localization/game.defeat.title";
    static constexpr const char* kText = "Localization/game.defeat.text";
    static constexpr const char* kPassedTitle = "Localization/game.defeat.title_passed";
    static constexpr const char* kPassedText = "Localization/game.defeat.text_passed";
    static constexpr const char* kRecordText = "Localization/game.defeat.record";

    LevelDefeat() : ResultWindow("level defeat") {}

    // Settings: the line under the title; the record row (hidden unless the
    // level was passed before) with its stars and its best-score text; the
    // units the window grows by while the row shows.
    engine::Ref<engine::LocalizedText> messageText;
    engine::Ref<engine::SceneObject> record;
    engine::Ref<App::Component::Level::LevelStars> recordStars;
    engine::Ref<engine::LocalizedText> recordText;
    float recordHeight = 0;

    void Show();
    // Whether the window shown last was that of a level passed before.
    bool PassedBefore() const { return _passedBefore; }

  protected:
    void Awake() override;
    // The record's stars light once the window has grown (the row, shown
    // only now, clears its stars when it first runs).
    void Grown() override;

  private:
    void ShowRecord(int best, int bestStars);

    float _height = 0;
    int _bestStars = 0;
    bool _passedBefore = false;
};

}  // namespace App::Component::Game
