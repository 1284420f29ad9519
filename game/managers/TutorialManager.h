// The tutorial manager of the level scene, its single `instance`: it decides
// when the tutorial overlay explains a mechanic the player meets for the
// first time, places the overlay's text box so that it does not cover what it
// explains, lifts the explained object above the dimming, and remembers in
// the store which tutorials the player has seen ("tutorial_search",
// "tutorial_time", "tutorial_fail", "tutorial_bonus", "tutorial_freeze",
// "tutorial_help", "tutorial_x2": 1 once seen; anything else, a text
// included, counts as not seen).
//
// At the start of play at most one tutorial starts, the first that applies of:
// finding the pair (three steps, the pair's tiles lifted one after the
// other), a timed level (the timer lifted), the multiplier (its bar lifted)
// and the freeze, help and x2 boosters (the button, tagged "FreezeBooster",
// "HelpBooster" or "X2Booster", lifted). The wrong-pick tutorial starts at the
// first tap on an ordinary tile that is not the pair, while no other shows.
// The single-step tutorials are remembered as they start, the search
// tutorial when its last step starts and the wrong pick when it ends.
//
// A tutorial never opens over a pop-up: while a window is open or the clock
// is held by anyone else, the start of play waits until it has closed.
//
// Tiles are lifted by moving their chips to the render layer "Top", which
// lies over the dimming and takes taps before it; every tile lifted is put
// back when the tutorial ends. Interface elements are moved under `modal`
// (an element drawn above the dimming) where they keep their place on
// screen, and go back to their parent and place in its children afterwards.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "game/entity/Level.h"
#include "game/managers/TutorialType.h"

namespace App::Component::Game {
class Tile;
class Tutorial;
}  // namespace App::Component::Game

namespace App::Managers {

class TutorialManager : public engine::Component {
  public:
    static inline const engine::Singleton<TutorialManager> instance;

    // Settings.
    engine::Ref<App::Component::Game::Tutorial> tutorial;
    engine::Ref<engine::SceneObject> modal;  // drawn above the dimming
    engine::Ref<engine::SceneObject> timer;  // the time limit's display
    engine::Ref<engine::SceneObject> bonus;  // the multiplier bar
    // A room of the screen beside the board (on any canvas): when it is
    // large enough for the text box, as in a landscape window, the box stands
    // there rather than over the board.
    engine::Ref<engine::SceneObject> aside;
    // The panel of the score, the goal and the limit: the text box beside a
    // tile keeps off it, and off the board's other tiles, as far as the
    // screen has room.
    engine::Ref<engine::SceneObject> top;

    static constexpr const char* SearchKey = "tutorial_search";
    static constexpr const char* TimeKey = "tutorial_time";
    static constexpr const char* FailKey = "tutorial_fail";
    static constexpr const char* BonusKey = "tutorial_bonus";
    static constexpr const char* FreezeKey = "tutorial_freeze";
    static constexpr const char* HelpKey = "tutorial_help";
    static constexpr const char* X2Key = "tutorial_x2";

    // Text box positions (the overlay's local position): centred, above and
    // below the middle.
    static constexpr engine::Vec2 kCenter{0, 0};
    static constexpr engine::Vec2 kTop{0, 350};
    static constexpr engine::Vec2 kBottom{0, -350};

    // The overlay has hidden: lifted elements go back, no tutorial runs.
    void Revert();

    TutorialType Type() const { return _type; }
    int Step() const { return _step; }
    // Whether the start of play waits for a pop-up to close.
    bool StartPending() const { return _startPending; }
    // Whether the store says a tutorial has been seen.
    static bool Seen(const char* key);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void SetGameLevel(const App::Entity::Level& level);
    void StartLevel();
    void StartTimeLevel();
    void StartLevelWithBonus();
    void StartLevelWithFreeze();
    void StartLevelWithHelp();
    void StartLevelWithX2();
    void SearchTileClick(App::Component::Game::Tile* tile);
    void SearchFailClick(App::Component::Game::Tile* tile);

    // The multiplier's panel shown while its tutorial explains it, or as it stood.
    void ShowBonus(bool explained);
    // Whether a start-of-play tutorial may begin now; when a pop-up is up,
    // notes that the start waits for it.
    bool Idle() const { return _type == TutorialType::None && _step <= 0; }
    bool MayStartAtPlay();
    static bool PopUpOpen();
    void StartSingleStep(TutorialType type, const char* key, engine::SceneObject* element);
    void Show(TutorialType type, int step);
    void PlaceBeside(App::Component::Game::Tile* tile);
    // The backdrop's "tap to continue" hint beside the text box, clear of
    // the box and of what is lifted; back to its own place when it ends.
    void PlaceHint();
    void PutHintBack();
    void PlaceAt(engine::Vec2 position);
    // The box in the room aside when it fits there; else in the middle.
    void PlaceCentred();
    bool PlaceAside();
    void LiftTile(App::Component::Game::Tile* tile);
    void LowerTiles();
    void Lift(engine::SceneObject* element);
    void PutBack();

    App::Entity::Level _level;
    TutorialType _type = TutorialType::None;
    int _step = 0;
    bool _startPending = false;
    // The element lifted above the dimming and where it came from: its
    // parent, its place among the parent's children and its layout.
    engine::Ref<engine::SceneObject> _element;
    engine::Ref<engine::SceneObject> _parent;
    engine::Ref<engine::SceneObject> _booster;  // when the element is a booster button
    int _sibling = 0;
    bool _hadRect = false;
    engine::RectTransform _rect;
    engine::Vec3 _localPosition{};
    std::vector<engine::Ref<App::Component::Game::Tile>> _liftedTiles;
    engine::Ref<engine::SceneObject> _hint;  // the hint while moved, and its own place
    engine::Vec3 _hintPosition{};
};

}  // namespace App::Managers
