// The player's record of one achievement: `level` tiers earned (the index of
// the next tier to earn) and `reward` tiers whose rubies were collected (the
// index of the next tier to collect), with reward <= level <= tiers.
#pragma once

#include <string>

namespace App::Entity {

class UserAchievement {
  public:
    std::string key;
    int level = 0;
    int reward = 0;

    UserAchievement() = default;
    explicit UserAchievement(std::string achievementKey) : key(std::move(achievementKey)) {}
};

}  // namespace App::Entity
