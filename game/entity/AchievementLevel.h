// One tier of an achievement: the goal to reach, the rubies it pays when
// collected, its identifier in the phone platform's own achievements service
// (carried, never read), and the name of its picture in the sprite folder
// "Sprites/Achievement/".
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace App::Entity {

class AchievementLevel {
  public:
    static constexpr const char* SpriteFolder = "Sprites/Achievement/";

    float goal = 0;
    int reward = 0;
    std::string googlePlayId;

    // The tier's picture as a sprite path ("Sprites/Achievement/<iconName>"),
    // or none when no such sprite exists.
    std::optional<std::string> Icon() const;
    // Keeps the name of the sprite (its file name without folder and
    // extension), or "" for none.
    void SetIcon(const std::optional<std::string>& spritePath);
    const std::string& IconName() const { return iconName; }

  private:
    friend void to_json(nlohmann::ordered_json& j, const AchievementLevel& level);
    friend void from_json(const nlohmann::ordered_json& j, AchievementLevel& level);

    std::string iconName;
};

}  // namespace App::Entity
