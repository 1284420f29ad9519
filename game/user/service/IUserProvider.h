// Makes the read-only view of the saved progress for a user identifier.
#pragma once

#include <string>

#include "game/user/entity/User.h"

namespace App::Component::User::Service {

class IUserProvider {
  public:
    virtual ~IUserProvider() = default;
    virtual Entity::User LoadUserProgress(const std::string& id) = 0;
};

}  // namespace App::Component::User::Service
