// Keeps the play record of the level being played (LevelSim::PlayRecord) and
// appends it to the data folder's play records (PlayRecordFile) when the
// level ends, or when the screen goes before its end. It only listens: to
// the level being set, the board showing its tiles, every tap on a tile, the
// board's successes and wrong picks and the boosters' activations; and it
// reads the game manager's status, score and stars once the level is over.
//
// Times are taken from the game clock, so a pause, a pop-up or a tutorial
// adds nothing to a find. A search starts when the board has shown its
// tiles; a pair found during the first fill, before the board has shown them
// all, has no start and is not recorded. The hint wobble is due a fixed wait
// after the last show or tap (`Board::HintWait`, shorter under the help
// booster): a pick whose first tap came after it is marked with the time it
// began, since the player may have followed it. A tutorial shown during a
// search is marked the same way (the first one points at the pair).
//
// Without a data folder (a bare engine of a test) nothing is written.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/balance/PlayRecord.h"
#include "game/entity/Level.h"

namespace App::Component::Game {
class Booster;
class GameField;
class Tile;
}  // namespace App::Component::Game
namespace App::Managers {
class GameManager;
}

namespace App::Services {

class PlayRecorder : public engine::Component {
  public:
    // Settings: the level screen's manager and board.
    engine::Ref<App::Managers::GameManager> manager;
    engine::Ref<App::Component::Game::GameField> board;

    // The record so far (for tests).
    const LevelSim::PlayRecord& Record() const { return _record; }
    // Whether it has been written.
    bool Written() const { return _written; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void SetLevel(const App::Entity::Level& level);
    void Shown();
    void Tapped(App::Component::Game::Tile* tile);
    void Succeeded(bool isRealPair);
    void Failed();
    void BoosterActivated(App::Component::Game::Booster* booster);
    // The first tap of the pick that ends now: the latest tap of an earlier frame.
    double PickStart() const;
    double Now() const;
    void HintFrom(double time, bool helpActive);
    void Write(const std::string& end);

    LevelSim::PlayRecord _record;
    std::filesystem::path _dataDir;
    bool _set = false;
    bool _written = false;
    // The search under way.
    bool _searching = false;
    LevelSim::PlayFind _find;
    double _shownAt = 0;
    double _firstShownAt = -1;
    double _hintDue = -1;   // when the wobble begins, -1: none coming
    double _hintSeen = -1;  // when it began during this pick
    // The two latest taps on the board.
    double _lastTap = -1, _tapBefore = -1;
    unsigned long long _lastTapFrame = 0;
    std::string _lastTapValue;
    // The game clock at the last frame, for a screen that goes with its engine.
    double _lastNow = 0;
};

}  // namespace App::Services
