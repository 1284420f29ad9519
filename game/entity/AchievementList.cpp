// The JSON form of the achievement index.
#include "game/entity/AchievementList.h"

#include "engine/data/Json.h"

namespace App::Entity {

ENGINE_JSON_RECORD(AchievementList, names)

AchievementList AchievementList::FromJson(std::string_view text) {
    return engine::Json::FromJson<AchievementList>(text);
}

}  // namespace App::Entity
