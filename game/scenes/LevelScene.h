// The scene in which a level is played, laid out for a phone held upright
// and, in a landscape window, with the board on the left and the panels in a
// column down the right side (LandscapeLayout).
//
// The world holds the board (its frame, tiles, pools and the board's
// component) in front of the deep background; the camera fits itself to the
// board so that the board fills the field between the top panel and the
// booster row (beside them in a landscape window). Above the world lie the
// canvases: the level screen (the top panel with the pause button, score,
// goal, the turn or time display and the score bar with its star marks; the
// multiplier bar; the booster row), the effects canvas tagged "CanvasEffect"
// that hosts every flying label and floating score, and the windows' canvas
// with the shared backdrop, the banners and the result, pause and purchase
// windows.
//
// The game manager chooses the level (the data store's start level, the
// "test_level" key, or the "level" resource), configures every part of the
// screen from it and plays it; a level that cannot be prepared sends the
// player back to the start scene.
//
// The scene is built in sections, each a builder of its own that the tests
// use too, so that a test's level screen is the game's: `Build` runs them
// all in order, and a test of one part runs the sections that part needs.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
namespace App::Component::Booster {
class PurchaseBooster;
}
namespace App::Component::Common {
class Fader;
class ModalWindow;
}  // namespace App::Component::Common
namespace App::Controller {
class LoadController;
}
namespace App::Managers {
class GameManager;
}

namespace App::Scenes {

class LevelScene {
  public:
    static constexpr const char* kName = "level";
    // Side of a board cell in world units.
    static constexpr float kCell = 1.0f;

    static void Build();

    // What the sections hand to each other: a later section wires its parts
    // to the objects an earlier one made.
    struct Parts {
        engine::SceneObject* windows = nullptr;  // the windows' canvas
        Component::Common::Fader* fader = nullptr;
        Managers::GameManager* manager = nullptr;
        Controller::LoadController* load = nullptr;
        engine::SceneObject* effects = nullptr;  // the effects canvas
        engine::SceneObject* canvas = nullptr;   // the level screen's canvas
        engine::Vec2 canvasSize{1080, 1920};
        engine::SceneObject* hud = nullptr;    // the parent of the top panel, the multiplier and the boosters
        engine::SceneObject* field = nullptr;  // where the board appears
        engine::SceneObject* top = nullptr;
        engine::Button* pause = nullptr;
        Component::Booster::PurchaseBooster* purchase = nullptr;
        Component::Common::ModalWindow* shop = nullptr;
        // What the tutorials lift above the dimming.
        engine::SceneObject* timePlate = nullptr;
        engine::SceneObject* bonusPanel = nullptr;
        // What the first words on the mechanics speak of, besides those.
        engine::SceneObject* turnPlate = nullptr;
        engine::SceneObject* boosterRow = nullptr;
    };

    // The sections, in the order `Build` runs them; each needs those before it.
    // The scene loader (when none lives), the event manager and the music manager.
    static void BuildServices();
    // The windows' canvas and the shared backdrop.
    static void BuildBackdrop(Parts& s);
    // The game manager with the load controller.
    static void BuildManager(Parts& s);
    // The effects canvas, the level screen's canvas and the board's room.
    static void BuildCanvases(Parts& s);
    // The top panel: pause button, score and goal, turns and time, score bar.
    static void BuildTop(Parts& s);
    // The multiplier bar.
    static void BuildBonus(Parts& s);
    // The booster row.
    static void BuildBoosters(Parts& s);
    // The banners and the pause, defeat, win, purchase and shop windows.
    static void BuildWindows(Parts& s);
    // The camera that fits the board into the field.
    static void BuildCamera(Parts& s);
    // The board: its frame, pools, tile designs and the board's component.
    static void BuildBoard(Parts& s);
};

}  // namespace App::Scenes
