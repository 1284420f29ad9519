// The user provider: hands the request for a view on to its gateway.
#pragma once

#include <memory>

#include "game/user/gateway/IUserGateway.h"
#include "game/user/service/IUserProvider.h"

namespace App::Component::User::Service {

class UserProvider : public IUserProvider {
  public:
    explicit UserProvider(std::unique_ptr<Gateway::IUserGateway> userGateway)
        : _userGateway(std::move(userGateway)) {}

    Entity::User LoadUserProgress(const std::string& id) override { return _userGateway->GetUserById(id); }

  private:
    std::unique_ptr<Gateway::IUserGateway> _userGateway;
};

}  // namespace App::Component::User::Service
