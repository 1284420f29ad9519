// The booster catalogue file: one object whose `boosters` array lists every
// booster the game offers. Reading ignores the localized fields, which are not
// in the file.
#pragma once

#include <string_view>
#include <vector>

#include "game/entity/Booster.h"

namespace App::Entity {

class BoosterList {
  public:
    std::vector<Booster> boosters;

    // Throws engine::JsonError for text that is not a catalogue.
    static BoosterList FromJson(std::string_view text);
};

}  // namespace App::Entity
