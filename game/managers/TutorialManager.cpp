// The tutorial manager: when each tutorial starts, where its text box
// stands, what it lifts above the dimming, and what the store remembers.
#include "game/managers/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileChip.h"
#include "game/component/game/Tutorial.h"
#include "game/managers/GameManager.h"

namespace App::Managers {

using App::Component::Game::Tile;
using App::Entity::Level;

namespace {

constexpr const char* kPairTag = "TilePair";
constexpr float kBoxMargin = 40;   // between the text box and what it explains, and from the edges
constexpr float kEdgeMargin = 24;  // between the text box and the screen's edge beside the board

// The tiles of the current pair, in the order the scene made them.
std::vector<Tile*> PairTiles() {
    std::vector<Tile*> out;
    for (auto* object : engine::SceneObject::FindAllWithTag(kPairTag))
        if (auto* tile = object->GetComponent<Tile>()) out.push_back(tile);
    return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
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
    // The box stands against the screen's edge on the side away from the
    // tile: over the score or the booster row, which the search does not
    // need, rather than over a row of tiles.
    {
        const engine::Rect rest = engine::UiLayout::LocalRect(box);
        const engine::Rect now = canvas->CanvasRectOf(box);
        const float offset = box->LocalPosition().y - (now.y + now.h * 0.5f);
        const float half = rest.h * 0.5f;
        const float height = canvas->Size().y;
        const float centre = spot.y > 0 ? height - kEdgeMargin - half : kEdgeMargin + half;
        if (rest.h + 2 * kEdgeMargin <= height) box->SetLocalPosition({spot.x, centre + offset, 0});
    }

    // On a board of large tiles the tile may still reach the box: the box
    // then stands just clear of it, on the same side, or else on the other.
    auto* face = tile->Object()->GetComponent<engine::SpriteRenderer>();
    if (!face) return;
    const engine::Vec3 scale = tile->Object()->LossyScale();
    const engine::Vec2 half{face->size.x * std::max(scale.x, 1.0f) * 0.5f,
                            face->size.y * std::max(scale.y, 1.0f) * 0.5f};
    const engine::Vec2 low = canvas->WorldToCanvas({world.x - half.x, world.y - half.y, 0});
    const engine::Vec2 high = canvas->WorldToCanvas({world.x + half.x, world.y + half.y, 0});
    const engine::Rect tileRect{std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                                std::fabs(high.y - low.y)};
    const engine::Rect boxRect = canvas->CanvasRectOf(box);
    if (!Overlap(tileRect, boxRect)) return;

    const engine::Vec2 size = canvas->Size();
    const float offset =
        box->LocalPosition().y - (boxRect.y + boxRect.h * 0.5f);  // local y of a canvas centre
    const float above = tileRect.y + tileRect.h + kBoxMargin + boxRect.h * 0.5f;
    const float below = tileRect.y - kBoxMargin - boxRect.h * 0.5f;
    auto fits = [&](float centre) {
        return centre - boxRect.h * 0.5f >= kBoxMargin && centre + boxRect.h * 0.5f <= size.y - kBoxMargin;
    };
    const bool preferAbove = spot.y > 0;
    for (float centre : preferAbove ? std::vector<float>{above, below} : std::vector<float>{below, above}) {
        if (fits(centre)) {
            box->SetLocalPosition({spot.x, centre + offset, 0});
            return;
        }
    }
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
