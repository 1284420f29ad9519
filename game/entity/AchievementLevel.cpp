// A tier's picture and its JSON form. The picture's name is a private field
// that the file still carries, so the reader and writer are friends.
#include "game/entity/AchievementLevel.h"

#include <filesystem>

#include "engine/data/Json.h"
#include "engine/data/Resources.h"

namespace App::Entity {

void to_json(nlohmann::ordered_json& j, const AchievementLevel& level) {
    j = nlohmann::ordered_json::object();
    engine::Json::detail::WriteField(j, "goal", level.goal);
    engine::Json::detail::WriteField(j, "reward", level.reward);
    engine::Json::detail::WriteField(j, "googlePlayId", level.googlePlayId);
    engine::Json::detail::WriteField(j, "iconName", level.iconName);
}

void from_json(const nlohmann::ordered_json& j, AchievementLevel& level) {
    engine::Json::detail::ExpectObject(j);
    engine::Json::detail::ReadField(j, "goal", level.goal);
    engine::Json::detail::ReadField(j, "reward", level.reward);
    engine::Json::detail::ReadField(j, "googlePlayId", level.googlePlayId);
    engine::Json::detail::ReadField(j, "iconName", level.iconName);
}

std::optional<std::string> AchievementLevel::Icon() const {
    if (iconName.empty()) return std::nullopt;
    std::string path = SpriteFolder + iconName;
    if (engine::Resources::Exists(path + ".svg") || engine::Resources::Exists(path + ".png")) return path;
    return std::nullopt;
}

void AchievementLevel::SetIcon(const std::optional<std::string>& spritePath) {
    iconName = spritePath ? std::filesystem::path(*spritePath).stem().string() : std::string();
}

}  // namespace App::Entity
