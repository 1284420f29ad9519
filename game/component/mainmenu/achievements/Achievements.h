// The achievements window of the main menu: one row per achievement of the
// catalogue, in catalogue order, with the count of tiers earned of all tiers
// ("7/30"), and the payment of a tier's rubies when its row's button is
// pressed. The rows are built when the window first becomes active (the
// menu scene is built anew after every level) and filled again at each
// opening, which logs "open_achievements".
//
// Collecting the next tier of an achievement adds exactly its rubies, once:
// the record counts the tier as collected and the rubies are added in one
// save, the row shows its new state and plays its picture's drop, and
// `OnTakeRewardCompleted` lets the menu's count of waiting tiers follow. A
// press with nothing waiting (a second press, a stale row) pays nothing; a
// payment the balance cannot take is undone and reported.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/component/mainmenu/AbstractWindow.h"

namespace engine {
class Text;
}

namespace App::Component::MainMenu::Achievements {

class AchievementInfo;

class Achievements : public AbstractWindow {
  public:
    using TakeRewardAction = void();
    // A tier's rubies have been paid.
    static inline engine::Event<TakeRewardAction> OnTakeRewardCompleted;

    // Settings: the parent of the rows, the row template (its root carries an
    // AchievementInfo), the earned / all count, the distance from one row's
    // top to the next one's, and, where the rows stand in more than one
    // column, the distance from one column's middle to the next one's.
    engine::Ref<engine::SceneObject> content;
    std::function<engine::SceneObject*()> achievement;
    engine::Ref<engine::Text> countText;
    float rowStep = 260;
    float columnStep = 980;

    // Lays the rows out in `columns` columns (at least one), in catalogue
    // order along each line; the list is as wide and as tall as they are.
    void SetColumns(int columns);
    int Columns() const { return _columns; }

    // Pays the next tier of the row's achievement, if one waits.
    void TakeReward(AchievementInfo* info);
    // Fills every row again (at each opening).
    void UpdateInfoList();

    const std::vector<engine::Ref<AchievementInfo>>& InfoList() const { return _infoList; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void BuildRows();
    void LayRows();

    std::vector<engine::Ref<AchievementInfo>> _infoList;
    int _columns = 1;
    float _rowWidth = -1;
};

}  // namespace App::Component::MainMenu::Achievements
