// The player's stock of one booster ("freeze", "help" or "x2").
#pragma once

#include <string>

namespace App::Entity {

class UserBooster {
  public:
    std::string key;
    int count = 0;

    UserBooster() = default;
    UserBooster(std::string boosterKey, int boosterCount) : key(std::move(boosterKey)), count(boosterCount) {}
};

}  // namespace App::Entity
