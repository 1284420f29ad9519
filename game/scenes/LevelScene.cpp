// The level scene's object tree and its wiring.
#include "game/scenes/LevelScene.h"

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include "engine/i18n/LocalizedText.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/component/common/Fader.h"
#include "game/component/common/Pool.h"
#include "game/component/common/ShakeScale.h"
#include "game/component/game/CameraField.h"
#include "game/component/game/GameField.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/controller/MusicController.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/scenes/SceneKit.h"

namespace App::Scenes {

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
using Component::Common::Pool;

// Where the parts of the screen sit, in canvas units. The top panel hangs
// from the top edge and the booster row stands on the bottom edge; the board
// takes the room between them, whatever the window's shape.
constexpr float kTopPanelHeight = 400;
constexpr float kFieldTop = 520;     // below the multiplier bar
constexpr float kFieldBottom = 290;  // above the booster row
constexpr float kFieldSide = 40;
constexpr float kBoosterRowHeight = 280;

// What the builders hand to each other for the wiring.
struct Screen {
    SceneObject* camera = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* field = nullptr;
    SceneObject* top = nullptr;
    SceneObject* effects = nullptr;
    SceneObject* windows = nullptr;
    engine::Button* pause = nullptr;
    Component::Common::Fader* fader = nullptr;
    Component::Game::GameField* board = nullptr;
};

// ---- the board ----

void BuildBoard(Screen& s) {
    auto* root = SceneObject::Create("Board");
    root->SetActive(false);
    auto* background =
        SceneObject::Create("Background", root)->AddComponent<Component::Game::TileBackground>();
    background->tileSize = LevelScene::kCell;
    background->UseBoardSprites();
    auto* tilePool = SceneObject::Create("TilePool", root)->AddComponent<Pool>();
    auto* jokerPool = SceneObject::Create("JokerPool", root)->AddComponent<Pool>();
    jokerPool->Generate(Component::Game::Tile::JokerDesign(LevelScene::kCell), 1);
    auto* bombPool = SceneObject::Create("BombPool", root)->AddComponent<Pool>();
    bombPool->Generate(Component::Game::Tile::BombDesign(LevelScene::kCell), 1);
    auto* scorePool = SceneObject::Create("ScorePool", root)->AddComponent<Pool>();
    scorePool->Generate(Component::Game::ScoreEffect::Design(), 4);

    auto* board = root->AddComponent<Component::Game::GameField>();
    board->background = background;
    board->tilePool = tilePool;
    board->jokerPool = jokerPool;
    board->bombPool = bombPool;
    board->scorePool = scorePool;
    board->music = root->AddComponent<Controller::MusicController>();
    board->tile3 = Component::Game::Tile::Design(3, LevelScene::kCell);
    board->tile4 = Component::Game::Tile::Design(4, LevelScene::kCell);
    board->tile5 = Component::Game::Tile::Design(5, LevelScene::kCell);
    root->SetActive(true);
    s.board = board;
}

// ---- the top panel ----

void BuildScorePill(Screen& s) {
    auto* pill = Kit::Node("Score", s.top, {0.5f, 1}, {0.5f, 0.5f}, {0, -147}, {540, 182});
    Kit::AddSliced(pill, "Hud/score_label", {320, 112}, {56, 0}, 182.0f / 112.0f);
    auto* scoreTitle = Kit::Node("ScoreTitle", pill, {0.34f, 1}, {0.5f, 1}, {0, -22}, {300, 48});
    Kit::AddLabel(scoreTitle, "Localization/game.score", 40, P::Muted, false);
    auto* scoreValue = Kit::Node("ScoreValue", pill, {0.34f, 0}, {0.5f, 0}, {0, 26}, {320, 92});
    Kit::AddText(scoreValue, "0", 76, P::White);
    auto* goalTitle = Kit::Node("GoalTitle", pill, {0.79f, 1}, {0.5f, 1}, {0, -22}, {200, 48});
    Kit::AddLabel(goalTitle, "Localization/game.goal", 40, P::Muted, false);
    auto* goalValue = Kit::Node("GoalValue", pill, {0.79f, 0}, {0.5f, 0}, {0, 32}, {210, 80});
    Kit::AddText(goalValue, "0", 56, P::Gold);
    // A faint rule between the two numbers.
    auto* rule = Kit::Node("Rule", pill, {0.6f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {3, 110});
    Kit::AddImage(rule, "", engine::Color{1, 1, 1, 0.12f})->raycastTarget = false;
}

// A glass plate with an icon over the number of turns or the time left.
SceneObject* BuildLimitPlate(Screen& s, const std::string& name, const std::string& icon) {
    auto* plate = Kit::Node(name, s.top, {0.5f, 1}, {0.5f, 0.5f}, {410, -147}, {210, 182});
    Kit::AddSliced(plate, "Hud/plate", {128, 128}, {44, 44});
    auto* picture = Kit::Node("Icon", plate, {0.5f, 1}, {0.5f, 1}, {0, -14}, {80, 80});
    Kit::AddImage(picture, icon)->raycastTarget = false;
    auto* value = Kit::Node("Value", plate, {0.5f, 0}, {0.5f, 0}, {0, 18}, {190, 76});
    Kit::AddText(value, "", 60, P::White);
    return value;
}

void BuildScoreBar(Screen& s) {
    auto* bar = Kit::Node("ScoreBar", s.top, {0.5f, 1}, {0.5f, 0.5f}, {0, -322}, {940, 110});
    Kit::AddSliced(bar, "Hud/score_bar_frame", {600, 72}, {40, 0}, 110.0f / 72.0f)->raycastTarget = false;
    auto* fillObject = Kit::Stretch("Fill", bar);
    auto* fill = Kit::AddImage(fillObject, "Hud/score_bar_fill", P::Gold);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillImage = fill;
    slider->interactable = false;
    slider->disabledTint = engine::Color::White();
    slider->targetGraphic = fill;
    for (int i = 0; i < 3; ++i) {
        auto* mark = Kit::Node("Star" + std::to_string(i + 1), bar, {0.33f + 0.3f * i, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {110, 110});
        Kit::AddImage(mark, "Hud/star_mark")->raycastTarget = false;
    }
}

void BuildTop(Screen& s) {
    s.top = Kit::Node("Top", s.hud, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, kTopPanelHeight});
    s.pause = Kit::RoundButton("Pause", s.top, {0.5f, 1}, {-430, -147}, "pause", P::Indigo, 1.1f);
    auto* wobble = s.pause->Object()->AddComponent<Component::Common::ShakeScale>();
    wobble->shakeDelay = 0.4f;
    BuildScorePill(s);
    BuildLimitPlate(s, "Turns", "Item/turns");
    BuildScoreBar(s);
}

// ---- the canvases ----

void BuildCanvases(Screen& s) {
    s.hud = Kit::MakeCanvas("LevelScreen", 0);
    // Where the board is to appear; the camera fits the board into it.
    s.field = Kit::StretchEdges("Field", s.hud, kFieldSide, kFieldBottom, kFieldSide, kFieldTop);
    BuildTop(s);
    auto* boosterRow = Kit::Node("Boosters", s.hud, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, kBoosterRowHeight});
    (void)boosterRow;

    s.effects = Kit::MakeCanvas("Effects", 10);
    s.effects->SetTag("CanvasEffect");

    s.windows = Kit::MakeCanvas("Windows", 20);
    auto* backdrop = Kit::Stretch("Fader", s.windows);
    Kit::AddImage(backdrop, "Background/backdrop", P::Backdrop);
    backdrop->AddComponent<engine::Button>()->pressedScale = 1;
    auto* fader = backdrop->AddComponent<Component::Common::Fader>();
    fader->showFade = 0.6f;
    s.fader = fader;
}

void BuildCamera(Screen& s) {
    s.camera = Kit::MakeCamera();
    auto* fit = s.camera->AddComponent<Component::Game::CameraField>();
    fit->fieldRect = s.field;
    fit->canvasRect = s.hud;
}

}  // namespace

void LevelScene::Build() {
    Screen s;
    BuildCanvases(s);
    BuildCamera(s);
    BuildBoard(s);
    Managers::EventManager::Instance();
    Kit::MakeMusicManager();

    auto* managerObject = SceneObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<Managers::GameManager>();
    (void)manager;
}

}  // namespace App::Scenes
