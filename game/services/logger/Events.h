// The names of the game's analytics events. Parameter names are written at
// the call sites: "scene_name", "booster_key", "achievement_key", "level_id"
// and "tutorial_type", each with a string value.
#pragma once

#include <string>

namespace App::Services::Logger {

class Events {
  public:
    static inline const std::string AppStart = "app_start";
    static inline const std::string AppExit = "app_exit";
    static inline const std::string OpenScene = "open_scene";
    static inline const std::string OpenRules = "open_rules";
    static inline const std::string OpenAchievements = "open_achievements";
    static inline const std::string OpenShop = "open_shop";
    static inline const std::string BoosterPurchase = "booster_purchase";
    static inline const std::string BoosterUse = "booster_use";
    static inline const std::string AchievementGet = "achievement_get";
    static inline const std::string GameStart = "game_start";
    static inline const std::string GameFinished = "game_finished";
    static inline const std::string GameDefeat = "game_defeat";
    static inline const std::string GameWin = "game_win";
    static inline const std::string GamePause = "game_pause";
    static inline const std::string TutorialType = "tutorial_step";
};

}  // namespace App::Services::Logger
