// The controller of one level while it is played: the single `instance` of
// the level scene. It chooses the level (the data store's start level, else
// the "test_level" key, played once, else the "level" resource), prepares the
// level screen, runs the level from its opening animation to the result
// window as one timed sequence, keeps the state of the play (status, score,
// stars, next goal, multiplier, double score) and is the point through which
// the board reports every found pair, every wrong pick and every removed tile
// that scores. At the end it stores a better score, waits for the achievement
// tracker to announce the tiers earned in the level, and opens the win window
// (one star or more) or the defeat window. Points, sums and stars are the
// rules' own (App::Model::Score).
//
// The opening (the panels sliding in, the limit banner, the tiles growing
// in) is cut short by a tap or a key: what was under way jumps to its end
// and play begins. An Escape that cut it opens the pause window as play
// begins, so the press is never lost.
//
// Status: `None` until play begins; `Start` while it runs; `Pause` while the
// board resolves a found pair or a bomb (from `Success` to `NextTurn`);
// `Tutorial` while a tutorial overlay stops the clock; `Stop` once the level
// is over. The level ends only in `Start`: never while a pair resolves or a
// tutorial is shown, and never while extra turns or seconds are in flight.
//
// A level that cannot be prepared (locked, missing, not JSON, fewer than
// three thresholds, refused by the level check or by the board) is reported
// on stderr, naming the level and what is wrong, and the scene loader takes
// the player back to the start scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "engine/tween/Tween.h"
#include "game/entity/Level.h"

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace App::Component::Common {
class Counter;
}

namespace App::Component::Game {
class BonusSlider;
class Boosters;
class GameField;
class GameTime;
class GameTurn;
class LayerInfo;
class LevelComplete;
class LevelDefeat;
class ScoreSlider;
}  // namespace App::Component::Game

namespace App::Managers {

class GameManager : public engine::Component {
  public:
    enum class StatusList : std::int32_t { None = 0, Start = 1, Pause = 2, Stop = 3, Tutorial = 4 };

    using SetLevelAction = void(const App::Entity::Level& level);
    using AddBonusAction = void(float add);
    using StartAction = void();
    using ScoreIncreased = void(int score);
    // Raised once while the level is prepared; every part of the level screen
    // configures itself from the level here.
    static inline engine::Event<SetLevelAction> OnSetLevel;
    // At each removal of the pair while the multiplier is on: the increment
    // about to be applied (0, 0.5 or 1).
    static inline engine::Event<AddBonusAction> OnAddBonus;
    // Once, when play begins.
    static inline engine::Event<StartAction> OnStart;
    // At the end of a level whose score beats the stored best.
    static inline engine::Event<ScoreIncreased> OnScoreIncreased;

    // The store keys this class reads and writes.
    static constexpr const char* TestLevelKey = "test_level";
    static constexpr const char* NextLevelKey = "next_level_id";
    static constexpr const char* LevelResource = "level";

    // The current level controller, set when it is created.
    static inline const engine::Singleton<GameManager> instance;

    // The level being played, and the state of this play of it.
    App::Entity::Level level;
    int score = 0;
    int star = 0;
    int goal = 0;

    // Settings: the parts of the level screen it drives. Any may be empty
    // (or removed by its own component for the level) and is then skipped.
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<App::Component::Game::LayerInfo> gameTurnInfo, gameTimeInfo;
    engine::Ref<App::Component::Game::LayerInfo> gameFailInfo, gameCompleteInfo;
    engine::Ref<App::Component::Game::LevelComplete> levelComplete;
    engine::Ref<App::Component::Game::LevelDefeat> levelDefeat;
    engine::Ref<engine::SceneObject> top;
    engine::Ref<App::Component::Game::Boosters> boosters;
    engine::Ref<App::Component::Game::GameField> gameField;
    engine::Ref<App::Component::Game::ScoreSlider> scoreSlider;
    engine::Ref<App::Component::Game::BonusSlider> bonusSlider;
    engine::Ref<App::Component::Common::Counter> scoreCounter, goalCounter;
    engine::Ref<App::Component::Game::GameTurn> turn;
    engine::Ref<App::Component::Game::GameTime> timer;

    StatusList GetStatus() const { return _status; }
    bool IsStarted() const { return _status == StatusList::Start; }

    // A found pair or a bomb is being resolved, before any removed tile is
    // scored: status `Pause`; the pair flag and the double score of this
    // success are recorded; the multiplier moves and the boosters count down.
    void Success(bool bonusPairData);
    // The refilled board has been shown: status `Start`.
    void NextTurn();
    // Two different tiles were picked: the boosters count down and the
    // multiplier drops to 1. Costs no turn.
    void Fail();
    // Adds the points of one removed tile and returns them: the pair score
    // times the multiplier (single-precision product, rounded half to even)
    // when `isPair`, else the plain tile score; doubled under the x2 booster.
    // Points and score stop at the largest int rather than wrap.
    int AddScore(bool isPair);
    // The freeze booster was activated: the multiplier's drain stops and the frost shows.
    void FreezeBonus();
    // Whether the help booster is active, so that the pair hints at once.
    bool IsActiveHint() const;
    // Asks the board to start a hint (a control of the level screen).
    void Hint();
    // A tutorial overlay opens (status `Tutorial`, clock stopped) or closes
    // (clock running, status `Start`, or `Pause` when a pair found during the
    // tutorial is still being resolved). While a tutorial shows, the board's
    // success and next turn change the status it goes back to, not the
    // tutorial status, so the level neither ends nor pauses under it.
    void StartTutorial();
    void StopTutorial();
    // Forgets the data store's start level.
    void ClearStartLevel();

    // The multiplier the next pair is scored with, and whether the last
    // success took the pair and was doubled.
    float Bonus() const { return _bonus; }
    bool BonusPair() const { return _bonusPair; }
    bool IsX2() const { return _x2; }
    // Whether the scene came through the scene loader.
    bool IsLoaded() const { return _isLoaded; }
    // The level sequence, while it runs.
    const engine::Coroutine& GameSequence() const { return _game; }

    // The points of a pair: `pairScore` × `bonus` in single precision, to
    // the nearest integer with ties to even, at most the largest int.
    static int PairPoints(int pairScore, float bonus);
    // `points` as an int, held at the ends of its range (0 for NaN).
    static int Saturated(double points);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    // The level to play, and how to name it in a report.
    App::Entity::Level GetLevel();
    void PrepareGame();
    // `star` = thresholds reached among the first three, `goal` = the next one.
    void CalcStarGoal();
    engine::Task Game();
    // A wait of the opening on the game clock that ends early once it is skipped.
    engine::Wait IntroWait(float seconds);
    void WatchIntro(const engine::Input& input);
    void SkipIntro();
    bool GameOver() const;
    void UpdateBonus();
    void UpdateBoosters();
    void UnFreezeBonus();
    void SaveProgress();
    void SetStatus(StatusList status);
    void StartGame();
    void Loading();
    void FocusChanged(bool hasFocus);
    void PopUpsClosed();
    void LogLevelEvent(const std::string& name);

    StatusList _status = StatusList::None;
    engine::ClockHold _tutorialHold;
    StatusList _statusBeforeTutorial = StatusList::Start;
    unsigned long long _tutorialEndFrame = 0;
    engine::Vec3 _topPosition{}, _bonusPosition{}, _boosterPosition{};
    float _bonus = 1.0f;
    bool _bonusPair = false;
    bool _x2 = false;
    bool _isLoaded = false;
    bool _prepared = false;
    // The window was lost while a pop-up was up and has not come back: the
    // level pauses once the last pop-up has closed.
    bool _lostUnderPopUp = false;
    std::string _source;
    engine::Coroutine _game;
    // The opening's slides and sequences, for cutting it short.
    std::vector<engine::Tween> _introTweens;
    engine::Coroutine _introBanner;
    bool _skipIntro = false;
    bool _pauseAtPlay = false;
};

}  // namespace App::Managers
