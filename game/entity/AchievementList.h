// The achievement index (assets/achievements.json): the resource names of the
// achievement files, in the order achievements are tested after a level and
// listed on the achievements screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace App::Entity {

class AchievementList {
  public:
    std::vector<std::string> names;

    // Throws engine::JsonError for text that is not an index.
    static AchievementList FromJson(std::string_view text);
};

}  // namespace App::Entity
