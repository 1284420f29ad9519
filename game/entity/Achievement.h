// One achievement of the catalogue (a file under assets/Achievement/): what it
// measures, how the achievements screen presents it, and its tiers, easiest
// first. The player's record counts tiers earned and collected as indexes
// into `levels`. The localized name and goal text are attached by the data
// provider; the goal text takes one argument, a tier's goal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/LocalizedString.h"
#include "game/entity/AchievementLevel.h"

namespace App::Entity {

class Achievement {
  public:
    // What the achievement measures.
    enum AchievementType : int {
        Lighting = 0,    // the quickest search for a real pair in a level, seconds
        Reactivity = 1,  // real pairs found in one timed level
        Jackpot = 2,     // the highest score of one removed tile in a level
        Astrologer = 3,  // stars of all levels
        Recordsman = 4,  // best scores of all levels added up
        Pioneer = 5,     // levels with at least one star
        Horoshist = 6,   // levels with at least two stars
        Genius = 7,      // levels with three stars
        Acrobat = 8,     // the longest run of multiplier raises in a level
        Jeweler = 9,     // the longest run of real pairs without a wrong pick in a level
    };
    // How the achievements screen presents it.
    enum Types : int {
        Progress = 0,  // a running value is shown against the goal
        Moment = 1,    // no running value: a feat within one level
    };

    std::string key;
    AchievementType achievement = Lighting;
    std::string name;         // the editor's name, never shown
    std::string description;  // the editor's description, never shown
    std::optional<engine::LocalizedString> localizedName;
    std::optional<engine::LocalizedString> localizedDescription;
    Types type = Progress;
    std::vector<AchievementLevel> levels;

    // The goal and picture of a tier. Throws std::out_of_range for an index
    // outside 0 .. levels.size() - 1.
    float GetGoal(int level) const;
    std::optional<std::string> GetIcon(int level) const;

    // Throws engine::JsonError for text that is not an achievement.
    static Achievement FromJson(std::string_view text);
};

}  // namespace App::Entity
