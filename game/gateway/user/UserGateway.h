// The gateway of the user view: reads the stored progress itself (the key
// "progress"), decrypts it with the save password and maps it. A stored value
// that cannot be read maps as a new player: the data provider has already
// reported it and kept it aside, and the view must not stop the start-up.
#pragma once

#include <string>

#include "game/entity/UserProgress.h"
#include "game/gateway/user/mapper/UserMapper.h"
#include "game/user/gateway/IUserGateway.h"

namespace App::Gateway::User {

class UserGateway : public ::App::Component::User::Gateway::IUserGateway {
  public:
    explicit UserGateway(Mapper::UserMapper userMapper) : _userMapper(userMapper) {}

    ::App::Component::User::Entity::User GetUserById(const std::string& id) override;

  private:
    static inline const std::string& SecurityKey = Entity::UserProgress::password;
    Mapper::UserMapper _userMapper;
};

}  // namespace App::Gateway::User
