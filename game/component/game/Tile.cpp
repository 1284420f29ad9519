// A tile's reactions, animations and scoring.
#include "game/component/game/Tile.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/component/game/TileBackground.h"
#include "game/component/game/TileChip.h"
#include "game/managers/GameManager.h"

namespace App::Component::Game {

using engine::TweenSequence;
using engine::Vec3;
namespace Tweens = engine::Tweens;

namespace {

// The face and glow common to every design. The root is built inactive, so
// that the tile wakes (scale 0, glow off) with its settings in place.
Tile* MakeTile(const std::string& name, const std::string& face, float cell) {
    auto* root = engine::SceneObject::Create(name);
    root->SetActive(false);
    auto* renderer = root->AddComponent<engine::SpriteRenderer>(face, engine::Vec2{cell, cell});
    renderer->sortingLayer = "Tiles";
    // The face's own rounded square, a little inside the sprite's shadow.
    root->AddComponent<engine::BoxCollider2D>(engine::Vec2{cell * 0.9f, cell * 0.9f});
    auto* glow = engine::SceneObject::Create("Glow", root);
    auto* halo = glow->AddComponent<engine::SpriteRenderer>("Sprites/Tile/tile_glow",
                                                            engine::Vec2{cell * 1.3f, cell * 1.3f});
    halo->sortingLayer = "Tiles";
    halo->orderInLayer = -1;
    auto* tile = root->AddComponent<Tile>();
    tile->glow = glow;
    return tile;
}

}  // namespace

Tile::Template Tile::Design(int tileSize, float cell) {
    return [tileSize, cell]() -> engine::SceneObject* {
        const std::string face = "Sprites/Tile/tile_dots" + std::to_string(tileSize);
        Tile* tile = MakeTile("Tile" + std::to_string(tileSize), face, cell);
        auto* chips = tile->Object()->AddComponent<TileChip>();
        // The chip grid of the face art: centred at (50, 47) of its 100
        // units, with a pitch that shrinks as the grid grows; a chip is drawn
        // at 0.8 of the pitch over the faint dot it hides.
        const float pitch = tileSize == 3 ? 70.0f / 3.0f : tileSize == 4 ? 17.5f : 14.0f;
        const float chipSide = pitch * 0.8f / 100.0f * cell;
        for (int row = 0; row < tileSize; ++row) {
            for (int column = 0; column < tileSize; ++column) {
                auto* chip = engine::SceneObject::Create("Chip", tile->Object());
                const float x = (static_cast<float>(column) - (tileSize - 1) * 0.5f) * pitch;
                const float y = (static_cast<float>(row) - (tileSize - 1) * 0.5f) * pitch;
                chip->SetLocalPosition({x / 100.0f * cell, (3.0f - y) / 100.0f * cell, 0});
                auto* r = chip->AddComponent<engine::SpriteRenderer>("Sprites/Tile/chip",
                                                                     engine::Vec2{chipSide, chipSide});
                r->sortingLayer = "Tiles";
                r->orderInLayer = 1;
                chips->chipList.emplace_back(chip);
            }
        }
        return tile->Object();
    };
}

Tile::Template Tile::JokerDesign(float cell) {
    return [cell]() -> engine::SceneObject* {
        return MakeTile("Joker", "Sprites/Tile/tile_joker", cell)->Object();
    };
}

Tile::Template Tile::BombDesign(float cell) {
    return [cell]() -> engine::SceneObject* {
        return MakeTile("Bomb", "Sprites/Tile/tile_bomb", cell)->Object();
    };
}

void Tile::Awake() {
    _collider = Object()->GetComponent<engine::Collider2D>();
    Object()->SetLocalScale({0, 0, 0});
    SetTappable(false);
    ToggleGlow(false);
}

void Tile::SetTappable(bool tappable) {
    if (auto* c = _collider.Get()) c->SetEnabled(tappable);
}

TileChip* Tile::Chips() const {
    return Object()->GetComponent<TileChip>();
}

void Tile::SetValue(int tileNumber, const std::string& tileValue) {
    value = tileValue;
    number = tileNumber;
    typeScore = TypeList::Empty;
    if (IsChips())
        if (auto* chips = Chips()) chips->SetData(tileValue);
}

void Tile::ToggleGlow(bool isOnValue) {
    _isOn = isOnValue;
    if (auto* g = glow.Get()) g->SetActive(isOnValue);
}

void Tile::OnPointerDown(const engine::PointerEventData&) {
    // A tap undoes the tutorial's highlight of the chips.
    if (IsChips())
        if (auto* chips = Chips()) chips->SetSortingLayer("Tiles");
    ToggleGlow(!_isOn);
    // A squeeze still under way is replaced: two would pull the scale apart.
    _clickSequence.Kill();
    _clickSequence = TweenSequence::Create();
    _clickSequence.Append(Tweens::LocalScale(Object(), {0.9f, 0.9f, 1}, 0.1f));
    _clickSequence.Append(Tweens::LocalScale(Object(), {1, 1, 1}, 0.1f));
    _clickSequence.SetTarget(Object());
    OnClick(this);
}

engine::Task Tile::Show(float delay) {
    _showTween =
        Tweens::LocalScale(Object(), {1, 1, 1}, 0.2f).SetDelay(delay).OnStart([this] { SetTappable(true); });
    co_await _showTween.WaitForCompletion();
}

void Tile::ShowNow() {
    _showTween.Complete();
}

void Tile::Tint(float redness) {
    auto* face = Object()->GetComponent<engine::SpriteRenderer>();
    if (!face) return;
    const engine::Color rest = faceColor;
    face->color = {rest.r + (wrongColor.r - rest.r) * redness, rest.g + (wrongColor.g - rest.g) * redness,
                   rest.b + (wrongColor.b - rest.b) * redness, rest.a};
}

void Tile::ShowWrong() {
    // A shake still under way is started again from the same place.
    if (!_wrongShake.IsActive()) _wrongHome = Object()->LocalPosition();
    StopWrong();
    const float x = _wrongHome.x;
    // A fifteenth of a cell each way: plainly a shake, never a step to a neighbour.
    const float swing = TileBackground::CellSize() / 15.0f;
    _wrongShake = TweenSequence::Create();
    _wrongShake.Append(Tweens::LocalMoveX(Object(), x + swing, 0.05f));
    _wrongShake.Append(Tweens::LocalMoveX(Object(), x - swing, 0.1f));
    _wrongShake.Append(Tweens::LocalMoveX(Object(), x + swing * 0.5f, 0.08f));
    _wrongShake.Append(Tweens::LocalMoveX(Object(), x, 0.07f));
    _wrongShake.SetTarget(Object());
    engine::Ref<Tile> self = this;
    auto tint = [self](float t) {
        if (self) self->Tint(t);
    };
    _wrongFlash = TweenSequence::Create();
    _wrongFlash.Append(Tweens::ToFloat([] { return 0.0f; }, tint, 1.0f, 0.06f));
    _wrongFlash.AppendInterval(0.09f);
    _wrongFlash.Append(Tweens::ToFloat([] { return 1.0f; }, tint, 0.0f, 0.2f));
    _wrongFlash.SetTarget(this);
}

void Tile::StopWrong() {
    if (_wrongShake.IsActive()) {
        _wrongShake.Kill();
        Object()->SetLocalPosition(_wrongHome);
    }
    _wrongShake = {};
    _wrongFlash.Kill();
    _wrongFlash = {};
    Tint(0);
}

engine::Task Tile::Hide() {
    StopWrong();
    if (_clickSequence.IsActive()) {
        _clickSequence.Rewind();
        _clickSequence.Kill();
    }
    // A tile removed before it had fully grown must not grow back while it
    // shrinks.
    _showTween.Kill();
    SetTappable(false);
    auto shrink = Tweens::LocalScale(Object(), {0, 0, 0}, 0.2f);
    co_await shrink.WaitForCompletion();
    Object()->SetTag("Untagged");
    OnHide(this);
}

engine::Task Tile::Hint(float waitTime) {
    co_await engine::WaitForSeconds(waitTime);
    _hintSequence = TweenSequence::Create();
    _hintSequence.Append(Tweens::Scale(Object(), 1.03f, 0.1f));
    _hintSequence.Append(Tweens::LocalRotate(Object(), {0, 0, 5}, 0.1f));
    _hintSequence.Append(Tweens::LocalRotate(Object(), {0, 0, -5}, 0.2f));
    _hintSequence.Append(Tweens::LocalRotate(Object(), {0, 0, 5}, 0.2f));
    _hintSequence.Append(Tweens::LocalRotate(Object(), {0, 0, 0}, 0.1f));
    _hintSequence.Append(Tweens::Scale(Object(), 1.0f, 0.1f));
    _hintSequence.SetTarget(Object());
    co_await _hintSequence.WaitForCompletion();
    StartHint(_hintDelay);
}

void Tile::StartHint(float waitTime) {
    // One hint at a time: a second start replaces the first instead of
    // leaving a wobble behind that nothing could stop.
    if (_hintRoutine.IsRunning()) StopCoroutine(_hintRoutine);
    _hintRoutine = StartCoroutine(Hint(waitTime), "tile hint");
}

void Tile::StopHint() {
    if (_hintRoutine.IsRunning()) StopCoroutine(_hintRoutine);
    _hintRoutine = {};
    if (_hintSequence.IsActive()) {
        _hintSequence.Rewind();
        _hintSequence.Kill();
    }
    _hintSequence = {};
}

void Tile::Drop() {
    if (typeScore != TypeList::Empty) {
        if (auto* manager = App::Managers::GameManager::instance.Get()) {
            const int score = manager->AddScore(typeScore == TypeList::Pair);
            OnScore(this, score);
        }
    }
    StartCoroutine(Hide(), "tile hide");
}

}  // namespace App::Component::Game
