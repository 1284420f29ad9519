// The mapping from the saved progress to the user view.
#include "game/gateway/user/mapper/UserMapper.h"

namespace App::Gateway::User::Mapper {

namespace View = ::App::Component::User::Entity;

View::User UserMapper::Map(const std::string& id, const Entity::UserProgress& userProgress) const {
    return View::User(id, userProgress.Ruby(), MapBoosters(userProgress), MapLevels(userProgress),
                      MapAchievements(userProgress));
}

View::Booster UserMapper::MapBoosters(const Entity::UserProgress& userProgress) const {
    // Kept in a variable because UserBoosters builds a new dictionary on each call, and the lambda
    // below refers to this one for its three lookups.
    auto boosters = userProgress.UserBoosters();
    auto count = [&boosters](const char* key) {
        const auto* entry = boosters.Find(key);
        return entry ? entry->count : 0;
    };
    return View::Booster(count("freeze"), count("help"), count("x2"));
}

std::map<std::string, View::Level> UserMapper::MapLevels(const Entity::UserProgress& userProgress) const {
    std::map<std::string, View::Level> levels;
    // The loop keeps the temporary dictionary alive until it ends. The map sorts by key, so the
    // order of the record's array is lost.
    for (const auto& [key, entry] : userProgress.UserLevels())
        levels.emplace(key, View::Level(key, entry->score));
    return levels;
}

std::map<std::string, View::Achievement> UserMapper::MapAchievements(
    const Entity::UserProgress& userProgress) const {
    std::map<std::string, View::Achievement> achievements;
    // Both counts go across, so the view can tell rewards still waiting: level 3 with reward 1
    // leaves two tiers to collect.
    for (const auto& [key, entry] : userProgress.UserAchievements())
        achievements.emplace(key, View::Achievement(key, entry->level, entry->reward));
    return achievements;
}

}  // namespace App::Gateway::User::Mapper
