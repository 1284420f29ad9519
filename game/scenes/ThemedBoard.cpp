// Tinting the board's designs.
#include "game/scenes/ThemedBoard.h"

#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "game/component/game/TileBackground.h"

namespace App::Scenes {

namespace {

using Component::Common::Pool;
using Component::MainMenu::BoardTheme;
using engine::Color;

// Only the key decides: a theme carrying the classic key counts as classic whatever its tints are.
bool IsClassic(const BoardTheme& theme) {
    return theme.key == BoardTheme::Classic().key;
}

// Replaces the renderer's colour outright instead of blending with it; an object without a sprite
// renderer is left as it is.
void TintRenderer(engine::SceneObject* object, Color tint) {
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->color = tint;
}

Pool::Template Tinted(Pool::Template design, Color tint) {
    // An empty design must stay empty: wrapped, it would look set and fail only when a copy is
    // made.
    if (!design) return design;
    return [design = std::move(design), tint]() -> engine::SceneObject* {
        engine::SceneObject* made = design();
        if (made) TintRenderer(made, tint);
        return made;
    };
}

}  // namespace

Component::Game::Tile::Template ThemedBoard::Tile(Component::Game::Tile::Template design,
                                                  const BoardTheme& theme) {
    if (IsClassic(theme) || !design) return design;
    // The two tints are copied into the lambda, so the returned design doesn't depend on `theme`
    // staying alive.
    return [design = std::move(design), tile = theme.tile, chip = theme.chip]() -> engine::SceneObject* {
        engine::SceneObject* made = design();
        if (!made) return made;
        TintRenderer(made, tile);
        // The tile puts its face back to this colour after every flash.
        if (auto* component = made->GetComponent<Component::Game::Tile>()) component->faceColor = tile;
        // Chips are found by this exact name; a renamed child would keep its own colour without
        // any error.
        for (engine::SceneObject* child : made->Children())
            if (child->Name() == "Chip") TintRenderer(child, chip);
        return made;
    };
}

// Rewraps each piece in place, so it has to run after the pieces are set, and a piece assigned
// later stays untinted.
void ThemedBoard::Frame(Component::Game::TileBackground& background, const BoardTheme& theme) {
    if (IsClassic(theme)) return;
    const Color tint = theme.board;
    for (Pool::Template* piece :
         {&background.center, &background.top, &background.bottom, &background.left, &background.right,
          &background.topLeft, &background.topRight, &background.bottomLeft, &background.bottomRight,
          &background.topLeftIn, &background.topRightIn, &background.bottomLeftIn, &background.bottomRightIn})
        *piece = Tinted(std::move(*piece), tint);
}

}  // namespace App::Scenes
