// The board on the screen: the model's tiles from the pools, taps handed to
// the model, the success sequence, hints and the tile events.
#include "game/component/game/GameField.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/FlyingLabel.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/TileChip.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using App::Managers::GameManager;
using App::Model::Board;

void GameField::CheckLimits(const Level& level) {
    Board::CheckLimits(level);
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

// Finds the input service on first use and keeps it, unless one was set before.
engine::Input& GameField::Raycaster() {
    if (!gameRaycast) gameRaycast = &engine::Engine::Current().Get<engine::Input>();
    return *gameRaycast;
}

bool GameField::TapsEnabled() const {
    // The cast is needed because the lookup may store the service in a member; the answer itself
    // changes nothing on the board.
    return const_cast<GameField*>(this)->Raycaster().raycasterEnabled;
}

void GameField::PlayClip(const std::string& clip) {
    if (auto* m = music.Get()) m->PlayClip(clip);
}

// ---- model ----

void GameField::SetLevel(const Level& levelData) {
    _model.SetLevel(levelData);
    _coords.clear();
    for (const Board::Cell& cell : _model.Cells())
        _coords.emplace_back(static_cast<float>(cell.column), static_cast<float>(cell.row));

    if (auto* b = background.Get()) b->SetData(_model.Field());
    if (auto* pool = tilePool.Get()) {
        const int size = levelData.tileSize;
        const Pool::Template& design = size == 5 ? tile5 : size == 4 ? tile4 : tile3;
        pool->Generate(design, _model.Count());
    }
}

void GameField::SetAvailableBoosters(const std::vector<std::string>& boosterNames) {
    _model.SetBoosters(boosterNames);
}

void GameField::GenerateBonusWithRoll(int roll) {
    _model.GenerateBonusWithRoll(roll);
}

engine::Task GameField::DrawTiles() {
    const int count = _model.Count();
    _tiles.assign(static_cast<size_t>(count), engine::Ref<Tile>());
    _model.Fill();
    for (int i = 0; i < count; ++i) CreateTile(i);

    const std::vector<int> order = _model.ShowOrder();
    const float delay = _model.GetLevel().delayTime;
    engine::Coroutine last;
    for (size_t k = 0; k < order.size(); ++k)
        if (Tile* tile = _tiles[static_cast<size_t>(order[k])].Get())
            last = tile->StartCoroutine(tile->Show(delay * static_cast<float>(k)), "tile show");
    // All shows last equally long, so the one started last ends last.
    if (last.IsRunning()) co_await last;
    OnShowTiles();
    StartHint();
}

void GameField::ShowTilesNow() {
    for (const engine::Ref<Tile>& tile : _tiles)
        if (Tile* t = tile.Get()) t->ShowNow();
}

void GameField::CreateTile(int i) {
    const std::string& v = _model.Pieces()[static_cast<size_t>(i)];
    Pool* pool = v == Board::Joker ? jokerPool.Get() : v == Board::Bomb ? bombPool.Get() : tilePool.Get();
    if (!pool) return;
    engine::SceneObject* obj = pool->Get();
    Tile* tile = obj->GetComponent<Tile>();
    if (!tile) {
        pool->Add(obj);
        return;
    }
    tile->SetValue(i, v);
    if (tile->IsChips()) obj->SetTag(v == _model.PairValue() ? "TilePair" : "Untagged");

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

void GameField::MarkRemoved() {
    const auto& hide = _model.Hidden();
    const auto& types = _model.HiddenScore();
    for (size_t i = 0; i < hide.size() && i < types.size(); ++i)
        if (Tile* t = _tiles[static_cast<size_t>(hide[i])].Get())
            t->typeScore = static_cast<Tile::TypeList>(static_cast<int>(types[i]));
}

void GameField::OnTileClick(Tile* tile) {
    if (!IsOnBoard(tile) || tile->number < 0 || tile->number >= Count() ||
        _tiles[static_cast<size_t>(tile->number)].Get() != tile)
        return;
    StopHint();
    const Board::TapResult tap = _model.Tap(tile->number);
    switch (tap.kind) {
        case Board::TapKind::Ignored:
            break;
        case Board::TapKind::Bomb:
            MarkRemoved();
            if (auto* camera = engine::Camera::Main())
                engine::Tweens::ShakePosition(camera->Object(), 0.5f, 2.0f, 30, 90, true);
            StartCoroutine(Success(tile->Object()->Position().xy(), false), "board success");
            break;
        case Board::TapKind::Unselect:
            _selectTile = nullptr;
            PlayClip(tileClip);
            break;
        case Board::TapKind::Select:
            _selectTile = tile;
            PlayClip(tileClip);
            break;
        case Board::TapKind::Pair:
            MarkRemoved();
            StartCoroutine(Success(tile->Object()->Position().xy(), tap.isRealPair), "board success");
            break;
        case Board::TapKind::Fail: {
            if (auto* manager = GameManager::instance.Get()) manager->Fail();
            PlayClip(failClip);
            // Seen without sound too: the two tiles shake and flash red.
            tile->ShowWrong();
            if (Tile* selected = _tiles[static_cast<size_t>(tap.other)].Get()) selected->ShowWrong();
            Unselect();
            OnFail();
            break;
        }
    }
    StartHint();
}

engine::Task GameField::Success(engine::Vec2 last, bool isRealPair) {
    if (const std::string bonus = _model.TakeStepBonus(); !bonus.empty()) OnStepBonus(bonus, last);
    OnSuccess(isRealPair);
    GameManager* manager = GameManager::instance.Get();
    if (manager) manager->Success(_model.DropPair());

    PlayClip(tileClip);
    Unselect();
    Raycaster().raycasterEnabled = false;

    const std::vector<int> hide = _model.Hidden();
    _model.Refill();

    manager = GameManager::instance.Get();
    int s = manager ? manager->star : 0;
    for (int n : hide)
        if (Tile* tile = _tiles[static_cast<size_t>(n)].Get()) tile->Drop();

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
        if (Tile* tile = ref.Get())
            tile->Object()->SetTag(tile->value == _model.PairValue() ? "TilePair" : "Untagged");
    OnShowTiles();
    StartHint();
    Raycaster().raycasterEnabled = true;
    if (auto* m = GameManager::instance.Get()) m->NextTurn();
}

void GameField::Unselect() {
    _selectTile = nullptr;
    _model.Unselect();
    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get()) tile->Unselect();
}

// ---- hints ----

void GameField::StartHint() {
    StopHint();
    auto* manager = GameManager::instance.Get();
    const float wait = _model.HintWait(manager && manager->IsActiveHint());
    if (wait < 0) return;
    // Only a tile that shows the pair: in a success's first steps a freed
    // slot still holds its old tile, hiding.
    for (int slot : _model.HintSlots())
        if (Tile* tile = _tiles[static_cast<size_t>(slot)].Get(); tile && tile->value == _model.PairValue()) {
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
        // The slot number is checked against the list before use, since the tile may have left the
        // board with a number from an earlier one.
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
    // Tiles that are gone or inactive are passed over; the others run their own hiding.
    for (auto& ref : _tiles)
        if (Tile* tile = ref.Get(); tile && tile->IsActiveAndEnabled())
            tile->StartCoroutine(tile->Hide(), "tile hide");
}

// ---- tile events ----

void GameField::OnTileHide(Tile* tile) {
    if (!IsOnBoard(tile)) return;
    // Must choose by the same kinds as CreateTile, or a tile would be handed out later for a value
    // of another kind.
    Pool* pool = tile->IsJoker() ? jokerPool.Get() : tile->IsBomb() ? bombPool.Get() : tilePool.Get();
    if (pool) pool->Add(tile->Object());
}

void GameField::OnTileScore(Tile* tile, int score) {
    // A score of 0 or less shows no label. The position is passed by value, so the label keeps its
    // place after the tile has gone back to its pool.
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
