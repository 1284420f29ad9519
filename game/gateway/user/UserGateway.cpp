// Reading the stored progress for the user view.
#include "game/gateway/user/UserGateway.h"

#include "engine/data/KeyValueStore.h"
#include "game/tools/AES.h"

namespace App::Gateway::User {

::App::Component::User::Entity::User UserGateway::GetUserById(const std::string& id) {
    const std::string value = engine::Prefs().GetString("progress", "");
    if (!value.empty()) {
        try {
            return _userMapper.Map(id,
                                   Entity::UserProgress::FromJson(Tools::AES::Decrypt(value, SecurityKey)));
        } catch (const std::exception&) {
            // Reported and kept aside by the data provider; the view shows a new player.
        }
    }
    return _userMapper.Map(id, Entity::UserProgress());
}

}  // namespace App::Gateway::User
