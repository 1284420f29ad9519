// The tutorials of the level scene: finding the pair (three steps), a
// time-limited level, a wrong pick, the bonus multiplier and the three
// boosters. `None` while no tutorial shows.
#pragma once

#include <string>

namespace App::Managers {

enum class TutorialType { None = 0, Search = 1, Time = 2, Fail = 3, Bonus = 4, Freeze = 5, Help = 6, X2 = 7 };

// The type's name, as the analytics event "tutorial_step" carries it ("Search", ...).
inline std::string TutorialTypeName(TutorialType type) {
    switch (type) {
        case TutorialType::None:
            return "None";
        case TutorialType::Search:
            return "Search";
        case TutorialType::Time:
            return "Time";
        case TutorialType::Fail:
            return "Fail";
        case TutorialType::Bonus:
            return "Bonus";
        case TutorialType::Freeze:
            return "Freeze";
        case TutorialType::Help:
            return "Help";
        case TutorialType::X2:
            return "X2";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace App::Managers
