// Where the read-only view of the saved progress comes from.
#pragma once

#include <string>

#include "game/user/entity/User.h"

namespace App::Component::User::Gateway {

class IUserGateway {
  public:
    virtual ~IUserGateway() = default;
    virtual Entity::User GetUserById(const std::string& id) = 0;
};

}  // namespace App::Component::User::Gateway
