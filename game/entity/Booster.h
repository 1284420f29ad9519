// One booster of the catalogue (assets/boosters.json): its key ("freeze",
// "help" or "x2"), the stock a new player gets, how many turns one activation
// lasts, and its prices in rubies, one by one and as a pack. The localized
// name and description are attached by the data provider after reading; a
// text missing from the string tables leaves its field empty.
#pragma once

#include <optional>
#include <string>

#include "engine/i18n/LocalizedString.h"

namespace App::Entity {

class Booster {
  public:
    std::string key;
    std::string name;         // the editor's name, never shown
    std::string description;  // the editor's description, never shown
    std::optional<engine::LocalizedString> localizedName;
    std::optional<engine::LocalizedString> localizedDescription;
    int startCount = 0;
    int numberOfUses = 0;
    int oneCost = 0;
    int packCost = 0;
    int packCount = 0;
};

}  // namespace App::Entity
