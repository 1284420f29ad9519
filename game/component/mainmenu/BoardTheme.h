// The looks a player can give the board in the menu's mods window: a tint
// for the tile faces, one for the chips and one for the board's frame, each
// multiplied into the sprites (which are drawn light, so a tint keeps their
// shading). The chosen theme's key is kept in the key-value store under
// "mod_theme"; the level scene reads it when it builds the tiles and the
// frame. An absent or unknown key (a theme since removed, a value of another
// kind) means the classic look.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace App::Component::MainMenu {

struct BoardTheme {
    static constexpr const char* kStoreKey = "mod_theme";

    std::string key;
    engine::Color tile = engine::Color::White();
    engine::Color chip = engine::Color::White();
    engine::Color board = engine::Color::White();

    // "Localization/mods.theme.<key>".
    std::string NamePath() const { return "Localization/mods.theme." + key; }

    // Every theme, the classic look first.
    static const std::vector<BoardTheme>& All();
    static const BoardTheme& Classic() { return All().front(); }
    // The theme with this key, or the classic one.
    static const BoardTheme& Find(const std::string& key);
    // The stored choice.
    static const BoardTheme& Current();
    // Stores the choice; an unknown key is refused (false) and nothing changes.
    static bool Select(const std::string& key);
};

}  // namespace App::Component::MainMenu
