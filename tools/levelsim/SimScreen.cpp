// The simulator's level screen, object by object.
#include "tools/levelsim/SimScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Fly.h"
#include "game/component/common/Pool.h"
#include "game/component/common/TextTimer.h"
#include "game/component/game/BonusEffect.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/BonusTime.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/GameField.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "tools/levelsim/BoardCamera.h"

namespace LevelSim {

namespace {

using App::Component::Common::Pool;
using engine::SceneObject;
namespace Game = App::Component::Game;

using App::Scenes::Kit::Wake;

// The pool sits on a child object of its own named after it, under the given parent, and holds
// count objects made from the design before the caller gets the pointer.
Pool* MakePool(const std::string& name, SceneObject* parent, Pool::Template design, int count) {
    auto* pool = SceneObject::Create(name, parent)->AddComponent<Pool>();
    pool->Generate(std::move(design), count);
    return pool;
}

// A tile without pictures: the game's Tile, its collider (the face's rounded
// square, as in Tile::Design) and its glow object.
Pool::Template BareTile(const std::string& name, float cell) {
    // The name and the size are captured by value because the template is run after BareTile has
    // returned. Each call builds a separate tile with its own glow object.
    return [name, cell]() -> SceneObject* {
        auto* root = SceneObject::Create(name);
        // The root is switched off before any component is added and is handed over inactive, so a
        // tile waiting in a pool takes no taps.
        root->SetActive(false);
        // The collider covers nine tenths of the cell: with a cell of 100 units it is 90 by 90,
        // which leaves a gap of 10 between neighbours.
        root->AddComponent<engine::BoxCollider2D>(engine::Vec2{cell * 0.9f, cell * 0.9f});
        auto* glow = SceneObject::Create("Glow", root);
        auto* tile = root->AddComponent<Game::Tile>();
        tile->glow = glow;
        return root;
    };
}

// Builds the board under one root and hands it to the manager. The cell size comes from the level
// scene, so the background's spacing and the colliders agree with the real layout; a size of its
// own here would make them drift apart.
void BuildBoard(App::Managers::GameManager* manager) {
    const float cell = App::Scenes::LevelScene::kCell;
    auto* root = SceneObject::Create("Board");
    Game::GameField* board = nullptr;
    // The pointer to the board is set inside the callback and read right after Wake, so this
    // relies on Wake running the callback before it returns.
    Wake(root, [&] {
        auto* background = SceneObject::Create("Background", root)->AddComponent<Game::TileBackground>();
        background->tileSize = cell;
        // This pool gets no Generate call, unlike the joker and bomb pools below. The board is
        // given the tile designs instead, as tile3, tile4 and tile5.
        auto* tilePool = SceneObject::Create("TilePool", root)->AddComponent<Pool>();
        board = root->AddComponent<Game::GameField>();
        board->background = background;
        board->tilePool = tilePool;
        board->jokerPool = MakePool("JokerPool", root, BareTile("Joker", cell), 1);
        board->bombPool = MakePool("BombPool", root, BareTile("Bomb", cell), 1);
        // One design serves all three fields, since without pictures there is nothing to tell the
        // tiles apart. Each field holds its own copy of the template.
        const Pool::Template tile = BareTile("Tile", cell);
        board->tile3 = tile;
        board->tile4 = tile;
        board->tile5 = tile;
    });
    manager->gameField = board;
}

// Makes both limits, turns and time, whichever of them a level uses. Their label pools hang under
// the shared effects object and not under the limit itself, so that object must exist before this
// is called.
void BuildLimits(App::Managers::GameManager* manager, SceneObject* effects) {
    auto* turnObject = SceneObject::Create("Turns");
    Wake(turnObject, [&] {
        turnObject->AddComponent<engine::Text>();
        auto* turn = turnObject->AddComponent<Game::GameTurn>();
        turn->bonusPool = MakePool("TurnLabels", effects, Game::BonusTurn::Design(), 2);
        manager->turn = turn;
    });
    auto* timeObject = SceneObject::Create("Time");
    Wake(timeObject, [&] {
        timeObject->AddComponent<engine::Text>();
        timeObject->AddComponent<App::Component::Common::TextTimer>();
        auto* time = timeObject->AddComponent<Game::GameTime>();
        time->bonusPool = MakePool("TimeLabels", effects, Game::BonusTime::Design(), 2);
        manager->timer = time;
    });
}

// Builds the multiplier bar with only the parts BonusSlider has fields for. The components are
// created first and wired at the end, so a new field on BonusSlider needs an object here as well
// as in the level scene.
void BuildBonus(App::Managers::GameManager* manager, SceneObject* effects) {
    auto* panel = SceneObject::Create("Bonus");
    Wake(panel, [&] {
        panel->AddComponent<engine::CanvasGroup>();
        auto* bar = SceneObject::Create("Bar", panel);
        auto* slider = bar->AddComponent<engine::Slider>();
        // The bar only displays a value, so a tap that lands on it must not drag it.
        slider->interactable = false;
        auto* fill = SceneObject::Create("Fill", bar);
        // Fill and Red carry no Image, so their rectangle is asked for explicitly; BonusSlider
        // receives them as plain objects.
        fill->EnsureRect();
        auto* red = SceneObject::Create("Red", bar);
        red->EnsureRect();
        auto* zone = SceneObject::Create("Zone", bar)->AddComponent<engine::Image>();
        zone->fillMethod = engine::FillMethod::Horizontal;
        auto* frost = SceneObject::Create("Frost", bar)->AddComponent<engine::Image>();
        auto* value = SceneObject::Create("Value", panel)->AddComponent<engine::Text>();
        auto* bonus = panel->AddComponent<Game::BonusSlider>();
        bonus->slider = slider;
        bonus->fill = fill;
        bonus->red = red;
        bonus->mask = zone;
        bonus->freeze = frost;
        bonus->text = value;
        bonus->bonusPool = MakePool("BonusLabels", effects, Game::BonusEffect::Design(), 2);
        manager->bonusSlider = bonus;
    });
}

// Returns a recipe and not a button: nothing is created until the template is called, and each
// call gives a new button. The type is captured by value, as the lambda outlives this function's
// argument.
Game::Boosters::Template BoosterButton(Game::Booster::TypeList type) {
    return [type]() -> SceneObject* {
        auto* root = SceneObject::Create("Booster" + Game::Booster::GetBoosterKey(type));
        Wake(root, [&] {
            auto* button = root->AddComponent<engine::Button>();
            auto* overlay = SceneObject::Create("Overlay", root)->AddComponent<engine::Image>();
            overlay->fillMethod = engine::FillMethod::Radial360;
            auto* badge = SceneObject::Create("Badge", root);
            auto* count = SceneObject::Create("Count", badge)->AddComponent<engine::Text>();
            auto* booster = root->AddComponent<Game::Booster>();
            // The type is set inside the Wake callback together with the references, so the
            // booster is complete when the callback ends.
            booster->type = type;
            booster->disableImage = overlay;
            // The counter is the whole badge object, while countText is only the number inside it,
            // so hiding the counter hides both.
            booster->counter = badge;
            booster->countText = count;
            // The button and its booster are one object: they go together.
            button->onClick.Add([booster] { booster->Activate(); });
        });
        return root;
    };
}

// A flying icon is reduced to its movement: an inactive object with Fly and no picture. The pool
// that owns it keeps it until it is needed.
Pool::Template FlyingIcon() {
    return []() -> SceneObject* {
        auto* root = SceneObject::Create("FlyingBooster");
        root->SetActive(false);
        root->AddComponent<App::Component::Common::Fly>();
        return root;
    };
}

// Sets up the panel with two button places and three kinds of booster. The panel is given
// templates and makes the buttons itself, whereas the flying icons are made here in advance, one
// for each kind.
void BuildBoosters(App::Managers::GameManager* manager, SceneObject* effects) {
    auto* panel = SceneObject::Create("Boosters");
    Wake(panel, [&] {
        auto* first = SceneObject::Create("FirstPosition", panel);
        // The places are relative to the panel: at -150 and 150 they lie 300 units apart, on
        // either side of its centre.
        first->SetLocalPosition({-150, 0, 0});
        auto* second = SceneObject::Create("SecondPosition", panel);
        second->SetLocalPosition({150, 0, 0});
        auto* boosters = panel->AddComponent<Game::Boosters>();
        boosters->firstPosition = first;
        boosters->secondPosition = second;
        using Type = Game::Booster::TypeList;
        boosters->freezeTemplate = BoosterButton(Type::Freeze);
        boosters->helpTemplate = BoosterButton(Type::Help);
        boosters->x2Template = BoosterButton(Type::X2);
        boosters->freezePool = MakePool("FreezeIcons", effects, FlyingIcon(), 1);
        boosters->helpPool = MakePool("HelpIcons", effects, FlyingIcon(), 1);
        boosters->x2Pool = MakePool("X2Icons", effects, FlyingIcon(), 1);
        manager->boosters = boosters;
    });
}

}  // namespace

// Only stores the builder under the name; the objects are made when that scene is loaded. It has
// to be done once for each engine, before a player is asked to load kName.
void SimScreen::Register(engine::Engine& engine) {
    engine.RegisterScene(kName, &SimScreen::Build);
}

// The order matters: the manager comes first because each builder stores its component in it, and
// the effects object comes before the builders that hang their pools under it.
void SimScreen::Build() {
    // No scene loader: the simulator loads its scenes itself, and a level
    // the manager cannot prepare shows as a play that never starts.
    App::Managers::EventManager::Instance();

    // The manager starts without its board, limits, bar and boosters; the four calls at the end of
    // this function fill them in.
    auto* manager = SceneObject::Create("GameManager")->AddComponent<App::Managers::GameManager>();
    // Flying labels find their parent when they wake.
    auto* effects = SceneObject::Create("Effects");
    // The tag is set before any label pool is generated, so a label that looks for its parent by
    // tag on waking can find it.
    effects->SetTag("CanvasEffect");

    auto* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    // The board's root stays at depth 0, so the camera stands ten units away from it along z.
    camera->SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<BoardCamera>();

    // The board comes last, so the manager already has its limits, bar and boosters when the board
    // wakes.
    BuildLimits(manager, effects);
    BuildBonus(manager, effects);
    BuildBoosters(manager, effects);
    BuildBoard(manager);
}

}  // namespace LevelSim
