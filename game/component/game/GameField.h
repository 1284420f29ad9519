// The board of one level on the screen: it presents the board's rules
// (`App::Model::Board`: the values, their generation, the chances, taps,
// pairs, jokers and bombs) with tiles from its pools, runs the success
// sequence that scores, removes and refills, shows the hints, and raises the
// board's class-wide events. The rules draw from the engine's random
// services (EngineChance), so one global seed gives the same boards.
//
// Levels the board cannot play (an unknown tile size, a first pair that is
// not two distinct slots of the board, ones counts that together cannot give
// a distinct pattern for every tile) are refused by `SetLevel` with a
// LevelError naming the field and the limit, before anything is built.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/component/common/Pool.h"
#include "game/component/game/EngineChance.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/controller/MusicController.h"
#include "game/entity/Level.h"
#include "game/model/Board.h"

namespace App::Component::Game {

class GameField : public engine::Component {
  public:
    using Pool = App::Component::Common::Pool;
    using Level = App::Entity::Level;

    using SuccessAction = void(bool isRealPair);
    using FailAction = void();
    using BonusAction = void(const std::string& type, engine::Vec2 position);
    using StarAction = void(int star, engine::Vec2 position);
    using ShowTilesAction = void();
    // First step of every success; true only for two equal ordinary tiles.
    static inline engine::Event<SuccessAction> OnSuccess;
    // Two tiles that do not match were tapped.
    static inline engine::Event<FailAction> OnFail;
    // A step bonus won at an earlier refill is paid, at the tile tapped last.
    static inline engine::Event<BonusAction> OnStepBonus;
    // A star (0-based) newly reached by the scoring of a success.
    static inline engine::Event<StarAction> OnStar;
    // The tiles have appeared: after the first show and after each success.
    static inline engine::Event<ShowTilesAction> OnShowTiles;

    // Settings. A null raycaster means the current engine's input service,
    // whose world raycaster delivers taps to the tiles.
    engine::Input* gameRaycast = nullptr;
    engine::Ref<TileBackground> background;
    engine::Ref<Pool> scorePool;
    engine::Ref<App::Controller::MusicController> music;
    std::string tileClip = "tile";
    std::string failClip = "wrong";
    Pool::Template tile3, tile4, tile5;
    engine::Ref<Pool> tilePool, jokerPool, bombPool;

    // Throws LevelError "<field>: <limit>" when the board cannot play `level`.
    static void CheckLimits(const Level& level);

    // Builds the model of `levelData` (after CheckLimits) and its frame.
    void SetLevel(const Level& levelData);
    // The booster keys that can be won as step bonuses on this board.
    void SetAvailableBoosters(const std::vector<std::string>& boosterNames);
    // Fills the board for the first time and shows the tiles one by one.
    engine::Task DrawTiles();
    // The tiles still growing in stand at full size at once (the opening cut short).
    void ShowTilesNow();
    // Restarts the hint on the current pair (after 0.4 s while help is active).
    void StartHint();
    // End of the level: every tile hides, and taps are switched off.
    void Stop();

    // The one roll of GenerateBonus with a given roll of 0..999.
    void GenerateBonusWithRoll(int roll);

    // Read-only views of the model.
    const App::Model::Board& Model() const { return _model; }
    const std::vector<std::string>& Pieces() const { return _model.Pieces(); }
    const std::string& PairValue() const { return _model.PairValue(); }
    const std::vector<int>& Available() const { return _model.Available(); }
    const std::vector<int>& Hidden() const { return _model.Hidden(); }
    const std::vector<engine::Ref<Tile>>& Tiles() const { return _tiles; }
    const std::vector<engine::Vec2>& Coords() const { return _coords; }
    const std::vector<std::vector<int>>& Numbers() const { return _model.Numbers(); }
    const std::string& TileBonus() const { return _model.TileBonus(); }
    const std::string& StepBonus() const { return _model.StepBonus(); }
    const std::vector<std::string>& AvailableBoosters() const { return _model.AvailableBoosters(); }
    Tile* SelectedTile() const { return _selectTile.Get(); }
    bool DropPair() const { return _model.DropPair(); }
    int Count() const { return _model.Count(); }
    // Current chance (thousandths) and growth counter of a band: "joker",
    // "bomb", "turn", "time", "freeze", "help" or "x2"; -1 for another key.
    int Chance(const std::string& key) const { return _model.ChanceOf(key); }
    int ChanceStep(const std::string& key) const { return _model.ChanceStep(key); }
    bool TapsEnabled() const;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void CreateTile(int i);

    bool IsOnBoard(const Tile* tile) const;
    void OnTileClick(Tile* tile);
    // Gives the tiles the model removed their way of scoring.
    void MarkRemoved();
    engine::Task Success(engine::Vec2 last, bool isRealPair);
    void Unselect();
    void StopHint();
    void OnTileHide(Tile* tile);
    void OnTileScore(Tile* tile, int score);
    engine::Task ShowAddScore(int value, engine::Vec3 pos);

    engine::Input& Raycaster();
    void PlayClip(const std::string& clip);

    engine::Ref<engine::SceneObject> _effectCanvas;
    EngineChance _chance;
    App::Model::Board _model{_chance};
    engine::Ref<Tile> _selectTile;
    std::vector<engine::Vec2> _coords;
    std::vector<engine::Ref<Tile>> _tiles;
    // Tiles given a hint since it was last stopped on them.
    std::vector<engine::Ref<Tile>> _hinted;
};

}  // namespace App::Component::Game
