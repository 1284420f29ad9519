// The board themes and the stored choice.
#include "game/component/mainmenu/BoardTheme.h"

#include "engine/data/KeyValueStore.h"

namespace App::Component::MainMenu {

namespace {

using engine::Color;

std::vector<BoardTheme> MakeAll() {
    return {
        {"classic", Color::White(), Color::White(), Color::White()},
        // Cool green tiles, deep teal chips, a sea-green frame.
        {"mint", Color::Hex(0xCDF6EC), Color::Hex(0x6FD6C6), Color::Hex(0x86D9CC)},
        // Warm peach tiles, dark brick chips, a rose frame.
        {"coral", Color::Hex(0xFFD7C2), Color::Hex(0xFF8F78), Color::Hex(0xF2A0B4)},
        // Pale lilac tiles, plum chips, a violet frame.
        {"lilac", Color::Hex(0xE2D9FF), Color::Hex(0xC09CFF), Color::Hex(0xC4A6FF)},
    };
}

}  // namespace

const std::vector<BoardTheme>& BoardTheme::All() {
    static const std::vector<BoardTheme> all = MakeAll();
    return all;
}

const BoardTheme& BoardTheme::Find(const std::string& key) {
    for (const BoardTheme& theme : All())
        if (theme.key == key) return theme;
    return Classic();
}

const BoardTheme& BoardTheme::Current() {
    return Find(engine::Prefs().GetString(kStoreKey, Classic().key));
}

bool BoardTheme::Select(const std::string& key) {
    for (const BoardTheme& theme : All()) {
        if (theme.key != key) continue;
        engine::Prefs().SetString(kStoreKey, key);
        return true;
    }
    return false;
}

}  // namespace App::Component::MainMenu
