// The player's record of one level: its best score, linked to the catalogue
// level by `key`. `isOpen` is decided afresh by the level map on every visit
// and is never saved.
#pragma once

#include <string>

namespace App::Entity {

class UserLevel {
  public:
    std::string key;
    int score = 0;
    bool isOpen = false;

    UserLevel() = default;
    explicit UserLevel(std::string levelKey) : key(std::move(levelKey)) {}
};

}  // namespace App::Entity
