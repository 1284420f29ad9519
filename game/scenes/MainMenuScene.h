// The main menu, "mainMenu": the hub of the game. Its scene has two canvases.
// The menu canvas holds the main panel (logo, title, the play button, a row
// of round buttons that lead to the menu's windows, the ruby count in the
// top right corner, the gift box in the bottom right one, the version) and,
// above it, the full-screen windows (settings, rules, mods), each hidden
// until its button opens it. The pop-up canvas above holds the backdrop, the
// exit question and the shop's pop-ups with their ruby count.
//
// Each window is added by a section function of its own, one call in
// `Build`: it makes the window with `MakeWindow`, adds its component (derived
// from AbstractWindow) with `AddWindow`, fills the window's column, puts its
// button on the panel with `AddMenuButton` and its back button with
// `AddBackButton`, and finally activates the window's root (every window must
// be active when the scene loads, so that its first frame hides it).
//
// In a landscape window the panel's column stands as tall as the window
// (its parts closer together), and each window's column becomes a wide one,
// its parts as large as the panel's (or nearly) and laid out across it: the
// settings in two columns, the rules beside their picture, the themes and
// the achievements two to a line (LandscapeLayout).
//
// Escape (or Backspace) goes back: an open pop-up closes first, then an open
// window, and on the bare panel the exit question opens. The backdrop is made
// before every other part of the scene, so that on one press it acts first.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/scenes/ShopSection.h"

namespace engine {
class Button;
}

namespace App::Component::Common {
class Fader;
}
namespace App::Component::MainMenu {
class AbstractWindow;
class MainMenu;
}  // namespace App::Component::MainMenu

namespace App::Scenes {
using Component::Layout::LandscapeLayout;

class MainMenuScene {
  public:
    static constexpr const char* kName = "mainMenu";
    static constexpr const char* kLevelMap = "levelMap";

    static void Build();
    // Where the play button leads: the level map (the level scene while the
    // game has no level map).
    static std::string PlaySceneName();

    // What the sections of the scene hand to one another.
    struct Screen {
        engine::SceneObject* canvas = nullptr;     // the menu canvas
        engine::SceneObject* panelRoot = nullptr;  // the main panel, over the whole canvas
        engine::SceneObject* column = nullptr;     // the panel's 1080 × 1920 middle
        engine::SceneObject* buttonRow = nullptr;  // the panel's row of window buttons
        engine::SceneObject* rubies = nullptr;     // the panel's ruby count
        engine::SceneObject* windows = nullptr;    // the parent of the full-screen windows
        engine::SceneObject* popups = nullptr;     // the pop-up canvas
        Component::Common::Fader* fader = nullptr;
        Component::MainMenu::MainMenu* panel = nullptr;
        ShopSection shop;
    };

    // A full-screen window: its root (inactive until the section activates
    // it) with a canvas group, its fade and a hit area over the whole screen,
    // the 1080 × 1920 column in its middle, and a title ribbon at the top of
    // the column. In a landscape window the column is `landscape` units
    // large at `landscapeScale`, as tall as the canvas; the section places
    // the column's parts there (`layout`).
    struct Window {
        engine::SceneObject* root = nullptr;
        engine::SceneObject* column = nullptr;
        LandscapeLayout* layout = nullptr;
        engine::Vec2 landscape;
        float landscapeScale = 1;
        // Where the back button's centre stands in a landscape window, from
        // the middle of the column's foot.
        engine::Vec2 backAt{0, 160};
    };
    static Window MakeWindow(Screen& s, const std::string& name, const std::string& title,
                             engine::Color ribbon, float landscapeScale = 1);
    // Adds the window's component to its root, with its fade.
    template <class W>
    static W* AddWindow(Window& w) {
        auto* window = w.root->template AddComponent<W>();
        Wire(*window, w);
        return window;
    }
    // A round button at the end of the panel's row that closes the panel and
    // opens `window`.
    static engine::Button* AddMenuButton(Screen& s, const std::string& name, const std::string& icon,
                                         engine::Color tint, Component::MainMenu::AbstractWindow* window);
    // The back button at the foot of a window's column (in the middle, or
    // where the section places it in a landscape window); it closes the window
    // and pops in when the window has opened (unless `popsIn` is false:
    // the window shows it itself).
    static engine::Button* AddBackButton(Window& w, Component::MainMenu::AbstractWindow* window,
                                         bool popsIn = true);

  private:
    static void Wire(Component::MainMenu::AbstractWindow& window, Window& w);
};

}  // namespace App::Scenes
