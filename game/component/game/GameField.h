// The board of one level: its model, the generation of tile values, taps,
// matching, bombs, the success sequence that scores, removes and refills, the
// hints, and the board's class-wide events.
//
// Model. Cells with a field value > 0 hold a tile slot; slots are numbered
// column by column from the left, top row down. Every slot holds a value: a
// pattern of tileSize² characters "0" and "1", "joker", "bomb", or "" while
// free. After every fill exactly one pattern (`_pair`) stands on two slots,
// every other pattern on one, and at most one special tile is on the board.
//
// Chance. One roll of 0..999 per fill falls into consecutive bands: joker,
// bomb, extra turns, extra seconds, then the boosters in the order the
// booster panel published them. A band that is not won grows by half
// (single precision, truncated) at most five times in a row, and falls back
// to the level's value when won. A won step bonus is paid at the next success.
//
// Levels the board cannot play (an unknown tile size, a first pair that is
// not two distinct slots of the board, ones counts that cannot give a new
// distinct pattern for every tile) are refused by `SetLevel` with a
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
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/controller/MusicController.h"
#include "game/entity/Level.h"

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
    const std::vector<std::string>& Pieces() const { return _pieces; }
    const std::string& PairValue() const { return _pair; }
    const std::vector<int>& Available() const { return _available; }
    const std::vector<int>& Hidden() const { return _hide; }
    const std::vector<engine::Ref<Tile>>& Tiles() const { return _tiles; }
    const std::vector<engine::Vec2>& Coords() const { return _coords; }
    const std::vector<std::vector<int>>& Numbers() const { return _numbers; }
    const std::string& TileBonus() const { return _tileBonus; }
    const std::string& StepBonus() const { return _stepBonus; }
    const std::vector<std::string>& AvailableBoosters() const { return _boosters; }
    Tile* SelectedTile() const { return _selectTile.Get(); }
    bool DropPair() const { return _dropPair; }
    int Count() const { return _count; }
    // Current chance (thousandths) and growth counter of a band: "joker",
    // "bomb", "turn", "time", "freeze", "help" or "x2"; -1 for another key.
    int Chance(const std::string& key) const;
    int ChanceStep(const std::string& key) const;
    bool TapsEnabled() const;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    struct Band {
        int* chance;
        int* step;
    };

    void InsertChips();
    std::string GenerateValue();
    void InsertValue(const std::string& value);
    void GenerateBonus();
    void ClearBoosterChance();
    void CreateTile(int i);

    bool IsOnBoard(const Tile* tile) const;
    void OnTileClick(Tile* tile);
    void Pair(int number1, int number2);
    void Bomb(int numberTile);
    engine::Task Success(engine::Vec2 last, bool isRealPair);
    void Unselect();
    void StopHint();
    void OnTileHide(Tile* tile);
    void OnTileScore(Tile* tile, int score);
    engine::Task ShowAddScore(int value, engine::Vec3 pos);

    engine::Input& Raycaster();
    void PlayClip(const std::string& clip);
    std::vector<Band> Bands();

    engine::Ref<engine::SceneObject> _effectCanvas;
    Level _level;
    std::vector<std::string> _pieces;
    std::string _pair;
    engine::Ref<Tile> _selectTile;
    int _count = 0;
    std::vector<int> _hide;
    std::vector<std::vector<int>> _cells;
    std::vector<std::vector<int>> _numbers;
    std::vector<engine::Vec2> _coords;
    std::vector<engine::Ref<Tile>> _tiles;
    // Tiles given a hint since it was last stopped on them.
    std::vector<engine::Ref<Tile>> _hinted;
    bool _dropPair = false;
    std::vector<std::string> _boosters;
    std::vector<int> _number;
    std::vector<int> _available;
    std::string _tileBonus;
    std::string _stepBonus;
    int _chanceJoker = 0, _chanceBomb = 0, _chanceTurn = 0, _chanceTime = 0;
    int _chanceFreeze = 0, _chanceHelp = 0, _chanceX2 = 0;
    int _jokerStep = 0, _bombStep = 0, _turnStep = 0, _timeStep = 0;
    int _freezeStep = 0, _helpStep = 0, _x2Step = 0;
};

}  // namespace App::Component::Game
