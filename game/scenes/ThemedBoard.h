// The board in the player's chosen theme (see BoardTheme): wraps the tile
// designs and the frame pieces of the level scene so that every copy they
// make comes out tinted: tile faces and chips by the theme's tile and chip
// tints (the selection glow keeps its colour), the frame's pieces by its
// board tint. The classic theme leaves every design as it is.
#pragma once

#include "game/component/game/Tile.h"
#include "game/component/mainmenu/BoardTheme.h"

namespace App::Component::Game {
class TileBackground;
}

namespace App::Scenes {

class ThemedBoard {
  public:
    // A tile design whose copies wear `theme`.
    static Component::Game::Tile::Template Tile(Component::Game::Tile::Template design,
                                                const Component::MainMenu::BoardTheme& theme);
    // The frame pieces of `background` (set already) in `theme`.
    static void Frame(Component::Game::TileBackground& background,
                      const Component::MainMenu::BoardTheme& theme);
};

}  // namespace App::Scenes
