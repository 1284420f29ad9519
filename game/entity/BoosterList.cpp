// The JSON form of the booster catalogue.
#include "game/entity/BoosterList.h"

#include "engine/data/Json.h"

namespace App::Entity {

ENGINE_JSON_RECORD(Booster, key, name, description, startCount, numberOfUses, oneCost, packCost, packCount)
ENGINE_JSON_RECORD(BoosterList, boosters)

BoosterList BoosterList::FromJson(std::string_view text) {
    return engine::Json::FromJson<BoosterList>(text);
}

}  // namespace App::Entity
