// The board: model and generation, taps and matching, bombs, the success
// sequence, hints and the tile events.
#include "game/component/game/GameField.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/TileChip.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/GameManager.h"
#include "game/tools/ArrayTools.h"

namespace App::Component::Game {

using App::Entity::LevelError;
using App::Managers::GameManager;
using App::Tools::ArrayTools;

namespace {

const std::string kJoker = "joker";
const std::string kBomb = "bomb";

// Distinct patterns with `ones` ones among `positions` characters.
long long Arrangements(int positions, int ones) {
    if (ones < 0 || ones > positions) return 0;
    long long result = 1;
    for (int i = 1; i <= ones; ++i) result = result * (positions - ones + i) / i;
    return result;
}

int OnesCount(const std::string& value) {
    return static_cast<int>(std::count(value.begin(), value.end(), '1'));
}

}  // namespace

// ---- limits ----

void GameField::CheckLimits(const Level& level) {
    auto fail = [](const std::string& message) { throw LevelError(message); };
    const int maxSide = App::Entity::LevelCheck::MaxSide;
    if (level.columns < 0 || level.columns > maxSide)
        fail("columns: must lie between 0 and " + std::to_string(maxSide) + ", is " +
             std::to_string(level.columns));
    if (level.rows < 0 || level.rows > maxSide)
        fail("rows: must lie between 0 and " + std::to_string(maxSide) + ", is " +
             std::to_string(level.rows));
    const size_t cells = static_cast<size_t>(level.columns) * static_cast<size_t>(level.rows);
    if (level.field.size() != cells)
        fail("field: must hold columns x rows = " + std::to_string(cells) + " values, holds " +
             std::to_string(level.field.size()));
    if (level.tileSize < 3 || level.tileSize > 5)
        fail("tileSize: must be 3, 4 or 5, is " + std::to_string(level.tileSize));

    int tiles = 0;
    for (int v : level.field) tiles += v > 0 ? 1 : 0;

    if (!level.pair.empty()) {
        if (level.pair.size() != 2)
            fail("pair: must hold no entry or two tile numbers, holds " + std::to_string(level.pair.size()));
        for (int p : level.pair)
            if (p < 1 || p > tiles)
                fail("pair: tile number " + std::to_string(p) + " is not between 1 and the " +
                     std::to_string(tiles) + " tiles of the board");
        if (level.pair[0] == level.pair[1])
            fail("pair: must name two distinct tiles, names " + std::to_string(level.pair[0]) + " twice");
    }

    // Each count drawn from the bag must leave a pattern that no slot holds.
    // The bag grows back by every removed tile's count (a found pair returns
    // two counts for the one it took), so any count of the bag can end up on
    // every tile at once: all tiles but the two of the pair may hold distinct
    // patterns of one count when a new one of that count is asked for.
    const int positions = level.tileSize * level.tileSize;
    std::vector<int> counts = level.available;
    const bool defaultBag = counts.empty();
    if (defaultBag)
        for (int d = 1; d < positions; ++d) counts.push_back(d);
    const long long needed = std::max(tiles - 1, 1);
    for (int d : counts) {
        const std::string field =
            defaultBag ? "available (empty, so every count 1.." + std::to_string(positions - 1) + ")"
                       : "available";
        if (d < 0 || d > positions)
            fail(field + ": ones count " + std::to_string(d) + " must lie between 0 and " +
                 std::to_string(positions));
        const long long patterns = Arrangements(positions, d);
        if (patterns < needed)
            fail(field + ": ones count " + std::to_string(d) + " gives only " + std::to_string(patterns) +
                 " patterns on a tile of size " + std::to_string(level.tileSize) + ", the board's " +
                 std::to_string(tiles) + " tiles may need " + std::to_string(needed));
    }
}

// ---- lifecycle ----

void GameField::Awake() {
    _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
}

void GameField::OnEnable() {
    Listen(GameManager::OnSetLevel, &GameField::SetLevel);
    Listen(Boosters::OnAvailable, &GameField::SetAvailableBoosters);
    Listen(Tile::OnClick, &GameField::OnTileClick);
    Listen(Tile::OnHide, &GameField::OnTileHide);
    Listen(Tile::OnScore, &GameField::OnTileScore);
}

engine::Input& GameField::Raycaster() {
    if (!gameRaycast) gameRaycast = &engine::Engine::Current().Get<engine::Input>();
    return *gameRaycast;
}

bool GameField::TapsEnabled() const {
    return const_cast<GameField*>(this)->Raycaster().raycasterEnabled;
}

void GameField::PlayClip(const std::string& clip) {
    if (auto* m = music.Get()) m->PlayClip(clip);
}

// ---- model ----

void GameField::SetLevel(const Level& levelData) {
    CheckLimits(levelData);
    _level = levelData;
    _chanceJoker = _level.chanceJoker;
    _chanceBomb = _level.chanceBomb;
    _chanceTurn = _level.chanceTurn;
    _chanceTime = _level.chanceTime;
    ClearBoosterChance();

    _count = 0;
    _coords = {};
    _cells.assign(static_cast<size_t>(_level.columns), std::vector<int>(static_cast<size_t>(_level.rows), 0));
    _numbers = _cells;
    for (int c = 0; c < _level.columns; ++c) {
        for (int r = 0; r < _level.rows; ++r) {
            const int v = _level.field[static_cast<size_t>(r * _level.columns + c)];
            _cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = v;
            if (v > 0) {
                _numbers[static_cast<size_t>(c)][static_cast<size_t>(r)] = _count;
                _coords =
                    ArrayTools::PushLast(_coords, engine::Vec2(static_cast<float>(c), static_cast<float>(r)));
                ++_count;
            } else {
                _numbers[static_cast<size_t>(c)][static_cast<size_t>(r)] = -1;
            }
        }
    }

    if (auto* b = background.Get()) b->SetData(_cells);
    if (auto* pool = tilePool.Get()) {
        const Pool::Template& design = _level.tileSize == 5 ? tile5 : _level.tileSize == 4 ? tile4 : tile3;
        pool->Generate(design, _count);
    }
}

void GameField::SetAvailableBoosters(const std::vector<std::string>& boosterNames) {
    _boosters = boosterNames;
}

void GameField::ClearBoosterChance() {
    _chanceFreeze = _level.chanceFreeze;
    _chanceHelp = _level.chanceHelp;
    _chanceX2 = _level.chanceX2;
    _freezeStep = 0;
    _helpStep = 0;
    _x2Step = 0;
}

engine::Task GameField::DrawTiles() {
    _tiles = ArrayTools::CreateRepeat(engine::Ref<Tile>(), _count);
    _pieces = ArrayTools::CreateRepeat(std::string(), _count);
    _number = ArrayTools::Create(_count, [](int i) { return i; });
    InsertChips();
    for (int i = 0; i < _count; ++i) CreateTile(i);

    const auto shuffled = ArrayTools::Shuffle(_tiles);
    engine::Coroutine last;
    for (size_t k = 0; k < shuffled.size(); ++k)
        if (Tile* tile = shuffled[k].Get())
            last = tile->StartCoroutine(tile->Show(_level.delayTime * static_cast<float>(k)), "tile show");
    // All shows last equally long, so the one started last ends last.
    if (last.IsRunning()) co_await last;
    OnShowTiles();
    StartHint();
}

void GameField::ShowTilesNow() {
    for (const engine::Ref<Tile>& tile : _tiles)
        if (Tile* t = tile.Get()) t->ShowNow();
}

void GameField::InsertChips() {
    if (_pair.empty()) {
        _pair = GenerateValue();
        for (size_t i = 0; i < 2; ++i) {
            if (!_level.pair.empty()) {
                const int slot = _level.pair[i] - 1;
                _number = ArrayTools::RemoveAll(_number, slot);
                _pieces[static_cast<size_t>(slot)] = _pair;
            } else {
                InsertValue(_pair);
            }
        }
    } else if (ArrayTools::CountMatch(_pieces, _pair) <= 1) {
        // The slots of the values on the board but the bonus tile and the
        // old pair, in slot order (the draw picks by place in this list).
        std::vector<int> values;
        values.reserve(_pieces.size());
        for (size_t i = 0; i < _pieces.size(); ++i) {
            const std::string& piece = _pieces[i];
            if (!piece.empty() && piece != _tileBonus && piece != _pair)
                values.push_back(static_cast<int>(i));
        }
        if (!values.empty()) {
            // The new pair is a tile already on the board plus one new copy.
            _pair = _pieces[static_cast<size_t>(ArrayTools::Random(values))];
            InsertValue(_pair);
        } else {
            _pair = GenerateValue();
            InsertValue(_pair);
            InsertValue(_pair);
        }
    }

    if (!_tileBonus.empty() && ArrayTools::IndexOf(_pieces, _tileBonus) == -1) _tileBonus.clear();

    if (_tileBonus.empty() && _stepBonus.empty()) {
        GenerateBonus();
        if (!_tileBonus.empty()) InsertValue(_tileBonus);
    }

    const size_t n = _number.size();
    for (size_t i = 0; i < n; ++i) InsertValue(GenerateValue());
}

void GameField::InsertValue(const std::string& value) {
    if (_number.empty()) return;
    const int slot = ArrayTools::Random(_number);
    _number = ArrayTools::RemoveAll(_number, slot);
    _pieces[static_cast<size_t>(slot)] = value;
}

std::string GameField::GenerateValue() {
    const int n = _level.tileSize * _level.tileSize;
    if (_available.empty())
        _available = _level.available.empty() ? ArrayTools::Create(n - 1, [](int i) { return i + 1; })
                                              : _level.available;
    const int d = ArrayTools::Random(_available);
    _available = ArrayTools::Remove(_available, d);

    // SetLevel refuses bags that could run out of patterns; this guard makes
    // the loop below provably finite even so: it only starts while a pattern
    // of this count is still free. The patterns on the board are looked at
    // only when the board has as many slots as there are such patterns.
    const long long arrangements = Arrangements(n, d);
    if (static_cast<long long>(_pieces.size()) >= arrangements) {
        std::set<std::string_view> taken;
        for (const auto& piece : _pieces)
            if (static_cast<int>(piece.size()) == n && OnesCount(piece) == d) taken.insert(piece);
        if (static_cast<long long>(taken.size()) >= arrangements)
            throw std::logic_error("board: no pattern with " + std::to_string(d) + " ones is left free");
    }

    std::vector<char> list(static_cast<size_t>(n - d), '0');
    list.insert(list.end(), static_cast<size_t>(d), '1');
    std::string value;
    do {
        const auto shuffled = ArrayTools::Shuffle(list);
        value.assign(shuffled.begin(), shuffled.end());
    } while (ArrayTools::IndexOf(_pieces, value) >= 0);
    return value;
}

void GameField::GenerateBonus() {
    GenerateBonusWithRoll(engine::Random::Range(0, 1000));
}

void GameField::GenerateBonusWithRoll(int roll) {
    // The bands add the chances as they stood when the roll was made, even
    // after a win has reset one of them.
    const int joker = _chanceJoker, bomb = _chanceBomb, turn = _chanceTurn, time = _chanceTime;
    const int freeze = _chanceFreeze, help = _chanceHelp, x2 = _chanceX2;
    int s = 0;

    s += joker;
    if (roll < s) {
        _chanceJoker = _level.chanceJoker;
        _jokerStep = 0;
        _tileBonus = kJoker;
    }
    s += bomb;
    if (roll < s && _tileBonus.empty()) {
        _chanceBomb = _level.chanceBomb;
        _bombStep = 0;
        _tileBonus = kBomb;
    }
    if (_level.turn > 0) {
        s += turn;
        if (roll < s && _tileBonus.empty()) {
            _chanceTurn = _level.chanceTurn;
            _turnStep = 0;
            _stepBonus = "turn";
        }
    }
    if (_level.time > 0) {
        s += time;
        if (roll < s && _tileBonus.empty() && _stepBonus.empty()) {
            _chanceTime = _level.chanceTime;
            _timeStep = 0;
            _stepBonus = "time";
        }
    }
    for (const auto& key : _boosters) {
        int chance;
        if (key == "freeze")
            chance = freeze;
        else if (key == "help")
            chance = help;
        else if (key == "x2")
            chance = x2;
        else
            continue;
        s += chance;
        if (roll < s && _tileBonus.empty() && _stepBonus.empty()) {
            ClearBoosterChance();
            _stepBonus = key;
        }
    }

    if (!_tileBonus.empty() || !_stepBonus.empty()) return;
    for (Band band : Bands()) {
        if (*band.step > 4) continue;
        // Single precision on purpose: 10 grows 15, 22, 33, 49, 73.
        *band.chance = static_cast<int>(static_cast<float>(*band.chance) * 1.5f);
        ++*band.step;
    }
}

std::vector<GameField::Band> GameField::Bands() {
    return {{&_chanceJoker, &_jokerStep}, {&_chanceBomb, &_bombStep},     {&_chanceTurn, &_turnStep},
            {&_chanceTime, &_timeStep},   {&_chanceFreeze, &_freezeStep}, {&_chanceHelp, &_helpStep},
            {&_chanceX2, &_x2Step}};
}

int GameField::Chance(const std::string& key) const {
    static const char* keys[] = {"joker", "bomb", "turn", "time", "freeze", "help", "x2"};
    const int values[] = {_chanceJoker,  _chanceBomb, _chanceTurn, _chanceTime,
                          _chanceFreeze, _chanceHelp, _chanceX2};
    for (int i = 0; i < 7; ++i)
        if (key == keys[i]) return values[i];
    return -1;
}

int GameField::ChanceStep(const std::string& key) const {
    static const char* keys[] = {"joker", "bomb", "turn", "time", "freeze", "help", "x2"};
    const int values[] = {_jokerStep, _bombStep, _turnStep, _timeStep, _freezeStep, _helpStep, _x2Step};
    for (int i = 0; i < 7; ++i)
        if (key == keys[i]) return values[i];
    return -1;
}

void GameField::CreateTile(int i) {
    const std::string& v = _pieces[static_cast<size_t>(i)];
    Pool* pool = v == kJoker ? jokerPool.Get() : v == kBomb ? bombPool.Get() : tilePool.Get();
    if (!pool) return;
    engine::SceneObject* obj = pool->Get();
    Tile* tile = obj->GetComponent<Tile>();
    if (!tile) {
        pool->Add(obj);
        return;
    }
    tile->SetValue(i, v);
    if (tile->IsChips()) obj->SetTag(v == _pair ? "TilePair" : "Untagged");

    const engine::Vec2 cell = _coords[static_cast<size_t>(i)];
    const engine::Vec2 p = TileBackground::GetPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
    obj->SetPosition({p.x, p.y, 0});
    obj->SetParent(Object(), true);
    _tiles[static_cast<size_t>(i)] = tile;
}

// ---- taps ----

bool GameField::IsOnBoard(const Tile* tile) const {
    // The tile events are class-wide: a tile that does not stand on one of
    // this board's slots (a tile of another scene part, or one still in a
    // pool) is none of the board's business.
    return tile && tile->Object()->Parent() == Object();
}

void GameField::OnTileClick(Tile* tile) {
    if (!IsOnBoard(tile) || tile->number < 0 || tile->number >= _count ||
        _tiles[static_cast<size_t>(tile->number)].Get() != tile)
        return;
    StopHint();
    if (tile->IsBomb()) {
        Bomb(tile->number);
        StartCoroutine(Success(tile->Object()->Position().xy(), false), "board success");
        StartHint();
        return;
    }
    if (_selectTile.Get() == tile) {
        _selectTile = nullptr;
        PlayClip(tileClip);
        StartHint();
        return;
    }
    Tile* selected = _selectTile.Get();
    if (!selected) {
        _selectTile = tile;
        PlayClip(tileClip);
        StartHint();
        return;
    }
    if (tile->value == selected->value || tile->IsJoker() || selected->IsJoker()) {
        Pair(tile->number, selected->number);
        const bool isRealPair = !tile->IsJoker() && !selected->IsJoker();
        StartCoroutine(Success(tile->Object()->Position().xy(), isRealPair), "board success");
        StartHint();
        return;
    }
    if (auto* manager = GameManager::instance.Get()) manager->Fail();
    PlayClip(failClip);
    // Seen without sound too: the two tiles shake and flash red.
    tile->ShowWrong();
    selected->ShowWrong();
    Unselect();
    OnFail();
    StartHint();
}

void GameField::Pair(int number1, int number2) {
    _dropPair = true;
    _pieces[static_cast<size_t>(number2)] = "";
    _pieces[static_cast<size_t>(number1)] = "";
    _hide = {number1, number2};
    if (Tile* t = _tiles[static_cast<size_t>(number1)].Get()) t->typeScore = Tile::TypeList::Pair;
}

void GameField::Bomb(int numberTile) {
    _dropPair = false;
    _hide = {};
    const engine::Vec2 cell = _coords[static_cast<size_t>(numberTile)];
    const int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
    int pairCount = 0;
    for (int column = std::max(c - 1, 0); column <= std::min(c + 1, _level.columns - 1); ++column) {
        for (int row = std::max(r - 1, 0); row <= std::min(r + 1, _level.rows - 1); ++row) {
            const int n = _numbers[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (n < 0) continue;
            if (_pieces[static_cast<size_t>(n)] == _pair) ++pairCount;
            _pieces[static_cast<size_t>(n)] = "";
            _hide = ArrayTools::Push(_hide, n);
            if (Tile* t = _tiles[static_cast<size_t>(n)].Get()) t->typeScore = Tile::TypeList::Simple;
        }
    }
    if (pairCount == 2) {
        if (Tile* t = _tiles[static_cast<size_t>(numberTile)].Get()) t->typeScore = Tile::TypeList::Pair;
        _dropPair = true;
    }
    if (auto* camera = engine::Camera::Main())
        engine::Tweens::ShakePosition(camera->Object(), 0.5f, 2.0f, 30, 90, true);
}

engine::Task GameField::Success(engine::Vec2 last, bool isRealPair) {
    if (!_stepBonus.empty()) {
        OnStepBonus(_stepBonus, last);
        _stepBonus.clear();
    }
    OnSuccess(isRealPair);
    GameManager* manager = GameManager::instance.Get();
    if (manager) manager->Success(_dropPair);

    PlayClip(tileClip);
    Unselect();
    Raycaster().raycasterEnabled = false;

    _number = {};
    for (int i = 0; i < _count; ++i)
        if (_pieces[static_cast<size_t>(i)].empty()) _number = ArrayTools::Push(_number, i);
    InsertChips();

    manager = GameManager::instance.Get();
    int s = manager ? manager->star : 0;
    const std::vector<int> hide = _hide;
    for (int n : hide) {
        Tile* tile = _tiles[static_cast<size_t>(n)].Get();
        if (!tile) continue;
        const bool chips = tile->IsChips();
        const int ones = chips && tile->Chips() ? tile->Chips()->size : OnesCount(tile->value);
        tile->Drop();
        if (chips) _available = ArrayTools::Push(_available, ones);
    }

    co_await engine::WaitForSeconds(0.1f);
    manager = GameManager::instance.Get();
    for (; manager && s < manager->star; ++s) OnStar(s, last);

    co_await engine::WaitForSeconds(0.1f);
    engine::Coroutine shown;
    for (int n : hide) {
        CreateTile(n);
        if (Tile* tile = _tiles[static_cast<size_t>(n)].Get())
            shown = tile->StartCoroutine(tile->Show(0), "tile show");
    }
    if (shown.IsRunning()) co_await shown;

    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get()) tile->Object()->SetTag(tile->value == _pair ? "TilePair" : "Untagged");
    OnShowTiles();
    StartHint();
    Raycaster().raycasterEnabled = true;
    if (auto* m = GameManager::instance.Get()) m->NextTurn();
}

void GameField::Unselect() {
    _selectTile = nullptr;
    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get()) tile->Unselect();
}

// ---- hints ----

void GameField::StartHint() {
    StopHint();
    auto* manager = GameManager::instance.Get();
    const bool help = manager && manager->IsActiveHint();
    if (!(_level.hintTime > 0 || help)) return;
    const float wait = help ? 0.4f : _level.hintTime;
    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get(); tile && tile->value == _pair) {
            tile->StartHint(wait);
            _hinted.push_back(tile);
        }
}

void GameField::StopHint() {
    // Only a tile this board started a hint on has one to stop; it is
    // stopped while it stands on a slot, as every tile of the board would be.
    // One that has left the board stays on the list until it is back on a
    // slot or gone.
    std::erase_if(_hinted, [this](const engine::Ref<Tile>& ref) {
        Tile* tile = ref.Get();
        if (!tile) return true;
        const int n = tile->number;
        if (n < 0 || n >= static_cast<int>(_tiles.size()) || _tiles[static_cast<size_t>(n)].Get() != tile)
            return false;
        tile->StopHint();
        return true;
    });
}

void GameField::Stop() {
    // The level is over: nothing may be tapped while the tiles shrink away,
    // and no wobble may fight the shrinking.
    Raycaster().raycasterEnabled = false;
    StopHint();
    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get(); tile && tile->IsActiveAndEnabled())
            tile->StartCoroutine(tile->Hide(), "tile hide");
}

// ---- tile events ----

void GameField::OnTileHide(Tile* tile) {
    if (!IsOnBoard(tile)) return;
    Pool* pool = tile->IsJoker() ? jokerPool.Get() : tile->IsBomb() ? bombPool.Get() : tilePool.Get();
    if (pool) pool->Add(tile->Object());
}

void GameField::OnTileScore(Tile* tile, int score) {
    if (IsOnBoard(tile) && score > 0)
        StartCoroutine(ShowAddScore(score, tile->Object()->Position()), "score effect");
}

engine::Task GameField::ShowAddScore(int value, engine::Vec3 pos) {
    // A scene that makes its effects canvas after the board is still served.
    if (!_effectCanvas) _effectCanvas = engine::SceneObject::FindWithTag("CanvasEffect");
    if (!_effectCanvas) co_return;
    // The effects canvas is not in world space: the label is placed so that
    // it shows over the world point.
    engine::Task shown = Common::FlyingLabel::Show(
        scorePool, _effectCanvas, pos.xy(), [value](engine::SceneObject& label) -> engine::Coroutine {
            auto* score = label.GetComponent<ScoreEffect>();
            return score ? score->StartCoroutine(score->Show(value), "score show") : engine::Coroutine();
        });
    co_await shown;
}

}  // namespace App::Component::Game
