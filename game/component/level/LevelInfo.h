// The level information panel of the level map. It slides in for a tapped
// (or newly opened) level with the level's number, whether it is timed, the
// stars earned, the score to beat (the next threshold, or the best score
// once all three stars are earned) and the booster rows; the start button
// hands the level to the data store as the level to play.
//
// On a level that allows all three boosters the player picks two: the rows'
// switches start from the picks stored under "select_freeze" (default 1),
// "select_help" (1) and "select_x2" (0), every change is stored at once, and
// the start button works only with exactly two on (dimmed to 0.7 otherwise).
// The fixed switches of a level that allows fewer are not a choice and leave
// the stored picks alone. A stored pick that is missing, not a number or
// neither 0 nor 1 counts as its default.
//
// Escape or a tap beside the panel slides it out, unless a pop-up (a
// purchase, the shop) is open over it: that pop-up has the key then.
#pragma once

#include <optional>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/i18n/LocalizedString.h"
#include "game/entity/Level.h"

namespace engine {
class Button;
class CanvasGroup;
class LocalizedText;
class Text;
}  // namespace engine

namespace App::Component::Common {
class Alpha;
class Move;
}  // namespace App::Component::Common

namespace App::Component::Level {

class BoosterToggle;
class LevelStars;

class LevelInfo : public engine::Component {
  public:
    using OpenAction = void();
    using CloseAction = void();
    static inline engine::Event<OpenAction> OnOpened;
    static inline engine::Event<CloseAction> OnClosed;

    // Settings.
    engine::Ref<LevelStars> stars;
    engine::Ref<engine::SceneObject> timeImage;
    // Shown for a level of turns instead of the clock sign.
    engine::Ref<engine::SceneObject> turnImage;
    // The limit: the turns, or the time in minutes and seconds, given to
    // `turnsLocalizedText` or `timeLocalizedText` as their one argument.
    engine::Ref<engine::LocalizedText> limitText;
    engine::LocalizedString turnsLocalizedText, timeLocalizedText;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::LocalizedText> titleText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::LocalizedText> scoreTitleText;
    engine::LocalizedString goalLocalizedText, recordLocalizedText;
    engine::Ref<engine::LocalizedText> boosterTitle;
    engine::LocalizedString boosterDisableLocalizedText, boosterOneLocalizedText, boosterTwoLocalizedText,
        boosterSelectLocalizedText;
    engine::Ref<BoosterToggle> boosterFreeze, boosterHelp, boosterX2;
    // The dimming behind the panel: it fades with the panel and a tap on it
    // closes the panel.
    engine::Ref<Common::Alpha> shade;

    void SetData(const Entity::Level& level);
    void Show();
    void Hide();
    // The start button: the shown level becomes the data store's level to play.
    void SaveOpenLevel();

    const Entity::Level* GetLevel() const { return _level ? &*_level : nullptr; }
    bool IsShown() const { return _isShown; }
    bool StartEnabled() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void SelectBooster(BoosterToggle* toggle);
    void UpdateData(const std::string& key, int count, int all);
    void Freeze() { _isFreeze = true; }
    void UnFreeze() { _isFreeze = false; }
    void UpdateScores();
    void UpdateBoosters();
    void UpdateStartButton();
    engine::Task HideSequence();
    void Shade(bool on);
    void Usable(bool on);

    // A copy of the level shown: the catalogue's entries are looked up, not kept.
    std::optional<Entity::Level> _level;
    int _levelStars = 0;
    int _countBoosters = 0;
    engine::Ref<Common::Move> _move;
    bool _isShown = false;
    bool _isFreeze = false;
    engine::Coroutine _hiding;
    engine::Coroutine _shading;
};

}  // namespace App::Component::Level
