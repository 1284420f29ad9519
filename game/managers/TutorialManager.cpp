// The tutorial manager: when each tutorial starts, where its text box
// stands, what it lifts above the dimming, and what the store remembers.
#include "game/managers/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/ClearSpot.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileChip.h"
#include "game/component/game/Tutorial.h"
#include "game/managers/GameManager.h"

namespace App::Managers {

using App::Component::Game::Tile;
using App::Entity::Level;

namespace {

constexpr const char* kPairTag = "TilePair";
// Between the text box and the screen's edges, what it explains, and the hint.
constexpr float kEdgeMargin = 24;

// The tiles of the current pair, in the order the scene made them.
std::vector<Tile*> PairTiles() {
    std::vector<Tile*> out;
    for (auto* object : engine::SceneObject::FindAllWithTag(kPairTag))
        if (auto* tile = object->GetComponent<Tile>()) out.push_back(tile);
    return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return App::Component::Game::ClearSpot::Overlap(a, b);
}

// A tile's rectangle in `canvas` units: its face at the size it is drawn.
std::optional<engine::Rect> TileRect(const Tile* tile, const engine::Canvas& canvas) {
    if (!tile) return std::nullopt;
    auto* face = tile->Object()->GetComponent<engine::SpriteRenderer>();
    if (!face) return std::nullopt;
    const engine::Vec3 world = tile->Object()->Position();
    const engine::Vec3 scale = tile->Object()->LossyScale();
    const engine::Vec2 half{face->size.x * std::max(scale.x, 1.0f) * 0.5f,
                            face->size.y * std::max(scale.y, 1.0f) * 0.5f};
    const engine::Vec2 low = canvas.WorldToCanvas({world.x - half.x, world.y - half.y, 0});
    const engine::Vec2 high = canvas.WorldToCanvas({world.x + half.x, world.y + half.y, 0});
    return engine::Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                        std::fabs(high.y - low.y)};
}

// An interface element's rectangle in `canvas` units, when it is on screen.
std::optional<engine::Rect> ElementRect(const engine::SceneObject* element, const engine::Canvas& canvas) {
    auto screen = App::Component::Game::ClearSpot::OnScreen(element);
    if (!screen) return std::nullopt;
    return canvas.ScreenToCanvas(*screen);
}

// The rectangle of `box` at rest (it may be growing in) where it stands now.
engine::Rect RestRect(engine::SceneObject* box, const engine::Canvas& canvas) {
    const engine::Rect rest = engine::UiLayout::LocalRect(box);
    const engine::Rect now = canvas.CanvasRectOf(box);
    const engine::Vec2 centre{now.x + now.w * 0.5f, now.y + now.h * 0.5f};
    return {centre.x - rest.w * 0.5f, centre.y - rest.h * 0.5f, rest.w, rest.h};
}

}  // namespace

void TutorialManager::Awake() {
    instance.Set(this);
}

void TutorialManager::OnEnable() {
    Listen(GameManager::OnSetLevel, &TutorialManager::SetGameLevel);
    Listen(GameManager::OnStart, &TutorialManager::StartLevel);
    Listen(GameManager::OnStart, &TutorialManager::StartTimeLevel);
    Listen(GameManager::OnStart, &TutorialManager::StartLevelWithBonus);
    Listen(GameManager::OnStart, &TutorialManager::StartLevelWithFreeze);
    Listen(GameManager::OnStart, &TutorialManager::StartLevelWithHelp);
    Listen(GameManager::OnStart, &TutorialManager::StartLevelWithX2);
    Listen(Tile::OnClick, &TutorialManager::SearchTileClick);
    Listen(Tile::OnClick, &TutorialManager::SearchFailClick);
}

void TutorialManager::SetGameLevel(const Level& level) {
    _level = level;
}

bool TutorialManager::Seen(const char* key) {
    return engine::Prefs().GetInt(key, 0) == 1;
}

bool TutorialManager::PopUpOpen() {
    // A window open, or the clock held by someone (the pause window, a
    // purchase, a scene change): the tutorial waits its turn.
    return App::Component::Common::ModalWindow::AnyOpen() || engine::Engine::Current().ClockHeld();
}

bool TutorialManager::MayStartAtPlay() {
    if (!PopUpOpen()) return true;
    _startPending = true;
    return false;
}

void TutorialManager::Update() {
    if (!_startPending || PopUpOpen() || !Idle()) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    const auto status = manager->GetStatus();
    // While a pair is resolved the start waits; once the level is over it is dropped.
    if (status == GameManager::StatusList::Stop) _startPending = false;
    if (status != GameManager::StatusList::Start) return;
    _startPending = false;
    StartLevel();
    StartTimeLevel();
    StartLevelWithBonus();
    StartLevelWithFreeze();
    StartLevelWithHelp();
    StartLevelWithX2();
}

// ---- showing ----

void TutorialManager::Show(TutorialType type, int step) {
    if (auto* overlay = tutorial.Get()) StartCoroutine(overlay->StartTutorial(type, step), "tutorial step");
}

void TutorialManager::PlaceAt(engine::Vec2 position) {
    if (auto* overlay = tutorial.Get()) overlay->Object()->SetLocalPosition({position.x, position.y, 0});
}

void TutorialManager::PlaceCentred() {
    if (!PlaceAside()) PlaceAt(kCenter);
}

bool TutorialManager::PlaceAside() {
    auto* overlay = tutorial.Get();
    engine::SceneObject* room = aside.Get();
    if (!overlay || !room || !room->ActiveInHierarchy()) return false;
    engine::SceneObject* box = overlay->Object();
    engine::Canvas* boxCanvas = engine::Canvas::Of(box);
    engine::Canvas* roomCanvas = engine::Canvas::Of(room);
    if (!boxCanvas || !roomCanvas) return false;
    // The box's size on the screen at rest (it may be growing in now).
    const engine::Rect boxSize = engine::UiLayout::LocalRect(box);
    const float scale = boxCanvas->Scale();
    const engine::Rect space = roomCanvas->ScreenRectOf(room);
    if (boxSize.w * scale > space.w || boxSize.h * scale > space.h) return false;
    const engine::Vec2 centre =
        boxCanvas->ScreenToCanvas(engine::Vec2{space.x + space.w * 0.5f, space.y + space.h * 0.5f});
    const engine::Vec2 size = boxCanvas->Size();
    PlaceAt({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f});
    return true;
}

void TutorialManager::PlaceBeside(Tile* tile) {
    auto* overlay = tutorial.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!overlay || !tile || !camera) return;
    if (PlaceAside()) return;
    const engine::Vec3 world = tile->Object()->Position();
    const engine::Vec2 spot = camera->WorldToViewportPoint(world).y > 0.5f ? kBottom : kTop;
    PlaceAt(spot);
    engine::SceneObject* box = overlay->Object();
    engine::Canvas* canvas = engine::Canvas::Of(box);
    if (!canvas) return;

    // Never over the tile explained (nor, in the search, the other tile of
    // the pair); over as little as the screen allows of the board's other
    // tiles and of the score, the goal and the limit, which the player
    // watches while learning; the multiplier and the booster row count less.
    using App::Component::Game::ClearSpot;
    std::vector<engine::Rect> keepClear;
    auto keep = [&](const Tile* t) {
        if (auto r = TileRect(t, *canvas)) keepClear.push_back(*r);
    };
    keep(tile);
    if (_type == TutorialType::Search)
        for (Tile* other : PairTiles()) keep(other);
    std::vector<ClearSpot::Area> avoid;
    if (GameManager* manager = GameManager::instance.Get()) {
        if (auto* board = manager->gameField.Get())
            for (const auto& other : board->Tiles())
                if (auto r = TileRect(other.Get(), *canvas)) avoid.push_back({*r, 3});
        if (auto* row = manager->boosters.Get())
            if (auto r = ElementRect(row->Object(), *canvas)) avoid.push_back({*r, 0.5f});
    }
    if (auto r = ElementRect(top.Get(), *canvas)) avoid.push_back({*r, 2});
    if (auto r = ElementRect(bonus.Get(), *canvas)) avoid.push_back({*r, 0.5f});

    const engine::Rect rest = engine::UiLayout::LocalRect(box);
    const engine::Vec2 size = canvas->Size();
    const auto place =
        ClearSpot::Find({rest.w, rest.h}, {0, 0, size.x, size.y}, kEdgeMargin, keepClear, avoid);
    if (!place) return;  // a screen too small for it anywhere: the spot away from the tile
    // The box's local position for a canvas point: from where it stands now.
    const engine::Rect now = canvas->CanvasRectOf(box);
    const engine::Vec3 local = box->LocalPosition();
    const engine::Vec2 offset{local.x - (now.x + now.w * 0.5f), local.y - (now.y + now.h * 0.5f)};
    box->SetLocalPosition(
        {place->x + place->w * 0.5f + offset.x, place->y + place->h * 0.5f + offset.y, local.z});
}

void TutorialManager::PlaceHint() {
    auto* overlay = tutorial.Get();
    auto* backdrop = overlay ? overlay->fader.Get() : nullptr;
    engine::SceneObject* hint = backdrop ? backdrop->continueText.Get() : nullptr;
    engine::Canvas* canvas = hint ? engine::Canvas::Of(hint) : nullptr;
    if (!canvas || !hint->ActiveSelf()) return;
    if (!_hint) {
        _hint = hint;
        _hintPosition = hint->LocalPosition();
    }
    hint->SetLocalPosition(_hintPosition);
    std::vector<engine::Rect> keepClear{RestRect(overlay->Object(), *canvas)};
    if (auto r = ElementRect(_element.Get(), *canvas)) keepClear.push_back(*r);
    const engine::Rect own = canvas->CanvasRectOf(hint);
    const engine::Rect box = keepClear.front();
    const engine::Vec2 size = canvas->Size();
    const float gap = kEdgeMargin;
    // Under the box, over it, or where it stands of its own.
    const float x = box.x + box.w * 0.5f - own.w * 0.5f;
    const engine::Rect places[] = {
        {x, box.y - gap - own.h, own.w, own.h}, {x, box.y + box.h + gap, own.w, own.h}, own};
    for (const engine::Rect& place : places) {
        if (place.x < 0 || place.y < kEdgeMargin || place.x + place.w > size.x ||
            place.y + place.h > size.y - kEdgeMargin)
            continue;
        if (std::any_of(keepClear.begin(), keepClear.end(),
                        [&](const engine::Rect& r) { return Overlap(place, r); }))
            continue;
        hint->SetLocalPosition(
            {_hintPosition.x + place.x - own.x, _hintPosition.y + place.y - own.y, _hintPosition.z});
        return;
    }
}

void TutorialManager::PutHintBack() {
    if (engine::SceneObject* hint = _hint.Get()) hint->SetLocalPosition(_hintPosition);
    _hint = nullptr;
}

// ---- lifting ----

void TutorialManager::LiftTile(Tile* tile) {
    if (!tile || !tile->IsChips()) return;
    auto* chips = tile->Chips();
    if (!chips) return;
    chips->SetSortingLayer(engine::SpriteRenderer::kTopLayer);
    _liftedTiles.emplace_back(tile);
}

void TutorialManager::LowerTiles() {
    // A tile left above the dimming would stay over every later pop-up.
    for (auto& ref : _liftedTiles)
        if (Tile* tile = ref.Get(); tile && tile->IsChips())
            if (auto* chips = tile->Chips()) chips->SetSortingLayer("Tiles");
    _liftedTiles.clear();
}

void TutorialManager::Lift(engine::SceneObject* element) {
    engine::SceneObject* container = modal.Get();
    if (!element || !container || _element) return;
    _element = element;
    _parent = element->Parent();
    _sibling = element->SiblingIndex();
    _localPosition = element->LocalPosition();
    _hadRect = element->Rect() != nullptr;
    if (!_hadRect) {
        element->SetParent(container, true);
        return;
    }
    _rect = *element->Rect();
    // The element keeps its place on screen: its pivot and size in canvas
    // units, anchored at the container's lower left corner.
    const engine::Vec2 pivot = engine::UiLayout::CanvasPivot(element);
    const engine::Rect own = engine::UiLayout::LocalRect(element);
    const engine::Vec2 size{own.w, own.h};
    element->SetParent(container, false);
    const auto up = engine::UiLayout::Place(container);
    const engine::Vec2 local = up.toCanvas.Inverse().Apply(pivot);
    auto& rect = element->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 0};
    rect.sizeDelta = size;
    element->SetLocalPosition({local.x - up.local.x, local.y - up.local.y, _localPosition.z});
}

void TutorialManager::PutBack() {
    engine::SceneObject* element = _element.Get();
    engine::SceneObject* parent = _parent.Get();
    if (element && parent) {
        element->SetParent(parent, !_hadRect);
        element->SetSiblingIndex(_sibling);
        if (_hadRect) {
            element->EnsureRect() = _rect;
            element->SetLocalPosition(_localPosition);
        }
    }
    _element = nullptr;
    _parent = nullptr;
    _booster = nullptr;
}

void TutorialManager::Revert() {
    if (_type == TutorialType::Bonus) ShowBonus(false);
    PutHintBack();
    PutBack();
    LowerTiles();
    _step = 0;
    _type = TutorialType::None;
}

// ---- finding the pair ----

void TutorialManager::StartLevel() {
    if (!Idle() || !tutorial || Seen(SearchKey)) return;
    const auto pair = PairTiles();
    if (pair.empty() || !MayStartAtPlay()) return;
    _step = 1;
    _type = TutorialType::Search;
    LiftTile(pair[0]);
    PlaceBeside(pair[0]);
    tutorial->CanHide(false);
    Show(TutorialType::Search, 1);
}

void TutorialManager::SearchTileClick(Tile* /*tile*/) {
    if (_type != TutorialType::Search || !tutorial) return;
    if (_step == 1) {
        const auto pair = PairTiles();
        if (pair.size() < 2) return;
        _step = 2;
        LiftTile(pair[1]);
        PlaceBeside(pair[1]);
        Show(TutorialType::Search, 2);
    } else if (_step == 2) {
        _step = 3;
        tutorial->CanHide(true);
        PlaceCentred();
        Show(TutorialType::Search, 3);
        PlaceHint();
        engine::Prefs().SetInt(SearchKey, 1);
    }
}

// ---- a wrong pick ----

void TutorialManager::SearchFailClick(Tile* tile) {
    if (_type == TutorialType::None) {
        if (_step > 0 || !tile || !tutorial || tile->Object()->Tag() == kPairTag || !tile->IsChips() ||
            Seen(FailKey) || PopUpOpen())
            return;
        _step = 1;
        _type = TutorialType::Fail;
        PlaceBeside(tile);
        tutorial->CanHide(false);
        Show(TutorialType::Fail, 1);
        LiftTile(tile);
    } else if (_type == TutorialType::Fail && _step == 1) {
        _step = 2;
        tutorial->Hide();
        if (tile && tile->IsChips())
            if (auto* chips = tile->Chips()) chips->SetSortingLayer("Tiles");
        engine::Prefs().SetInt(FailKey, 1);
    }
}

// ---- the single-step tutorials ----

void TutorialManager::StartSingleStep(TutorialType type, const char* key, engine::SceneObject* element) {
    if (!MayStartAtPlay()) return;
    _step = 1;
    _type = type;
    PlaceCentred();
    tutorial->CanHide(true);
    Show(type, 1);
    engine::Prefs().SetInt(key, 1);
    Lift(element);
    PlaceHint();
}

void TutorialManager::StartTimeLevel() {
    if (!Idle() || !tutorial || _level.type != Level::Time || Seen(TimeKey)) return;
    StartSingleStep(TutorialType::Time, TimeKey, timer.Get());
}

void TutorialManager::StartLevelWithBonus() {
    // A multiplier that starts at 0 is switched off for the level and never
    // shows: there is nothing to explain yet.
    if (!Idle() || !tutorial || !_level.hasBonus || _level.bonusStartValue <= 0 || !bonus || Seen(BonusKey))
        return;
    StartSingleStep(TutorialType::Bonus, BonusKey, bonus.Get());
    if (_type == TutorialType::Bonus) ShowBonus(true);
}

void TutorialManager::ShowBonus(bool explained) {
    // A multiplier starting at 1 keeps its panel faded out until the first
    // pair: the player would read about a bar that is not there.
    if (engine::SceneObject* panel = bonus.Get())
        if (auto* slider = panel->GetComponent<App::Component::Game::BonusSlider>())
            slider->ShowExplained(explained);
}

void TutorialManager::StartLevelWithFreeze() {
    if (!Idle() || !tutorial || Seen(FreezeKey)) return;
    engine::SceneObject* button = engine::SceneObject::FindWithTag("FreezeBooster");
    if (!button) return;
    StartSingleStep(TutorialType::Freeze, FreezeKey, button);
    if (_type == TutorialType::Freeze) _booster = button;
}

void TutorialManager::StartLevelWithHelp() {
    if (!Idle() || !tutorial || Seen(HelpKey)) return;
    engine::SceneObject* button = engine::SceneObject::FindWithTag("HelpBooster");
    if (!button) return;
    StartSingleStep(TutorialType::Help, HelpKey, button);
    if (_type == TutorialType::Help) _booster = button;
}

void TutorialManager::StartLevelWithX2() {
    if (!Idle() || !tutorial || Seen(X2Key)) return;
    engine::SceneObject* button = engine::SceneObject::FindWithTag("X2Booster");
    if (!button) return;
    StartSingleStep(TutorialType::X2, X2Key, button);
    if (_type == TutorialType::X2) _booster = button;
}

}  // namespace App::Managers
