// An achievement's tiers and its JSON form.
#include "game/entity/Achievement.h"

#include <stdexcept>

#include "engine/data/Json.h"

namespace App::Entity {

// Reads an achievement from JSON text and answers a tier's goal and picture; both lookups share
// one checked access, so a bad index gives the same error naming the achievement.
ENGINE_JSON_RECORD(Achievement, key, achievement, name, description, type, levels)

namespace {

const AchievementLevel& Tier(const std::vector<AchievementLevel>& levels, int level, const std::string& key) {
    // An index equal to the count is refused too: with three tiers 2 is the last, and with none
    // even 0 throws.
    if (level < 0 || static_cast<size_t>(level) >= levels.size())
        throw std::out_of_range("achievement \"" + key + "\" has no tier " + std::to_string(level));
    return levels[static_cast<size_t>(level)];
}

}  // namespace

float Achievement::GetGoal(int level) const {
    return Tier(levels, level, key).goal;
}

std::optional<std::string> Achievement::GetIcon(int level) const {
    return Tier(levels, level, key).Icon();
}

Achievement Achievement::FromJson(std::string_view text) {
    return engine::Json::FromJson<Achievement>(text);
}

}  // namespace App::Entity
