// Turns a saved progress record into the read-only user view.
#pragma once

#include <map>
#include <string>

#include "game/entity/UserProgress.h"
#include "game/user/entity/User.h"

namespace App::Gateway::User::Mapper {

class UserMapper {
  public:
    ::App::Component::User::Entity::User Map(const std::string& id,
                                             const Entity::UserProgress& userProgress) const;
    // The stock of "freeze", "help" and "x2"; 0 for a booster without entry.
    ::App::Component::User::Entity::Booster MapBoosters(const Entity::UserProgress& userProgress) const;
    std::map<std::string, ::App::Component::User::Entity::Level> MapLevels(
        const Entity::UserProgress& userProgress) const;
    std::map<std::string, ::App::Component::User::Entity::Achievement> MapAchievements(
        const Entity::UserProgress& userProgress) const;
};

}  // namespace App::Gateway::User::Mapper
