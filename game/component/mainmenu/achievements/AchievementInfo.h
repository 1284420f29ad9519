// One row of the achievements screen: the picture of the tier reached, the
// achievement's name with the tiers collected ("Pioneer 2/5"), the goal of
// the next tier to collect, the progress towards it (for achievements that
// keep a running value), and the button that collects that tier's rubies,
// usable while an earned tier waits, with a badge on it that counts the
// earned tiers waiting to be collected (the title counts the collected ones,
// so it may read "0/5" while rubies wait). Once every tier is collected the
// row shows the last picture and the complete marks instead.
//
// The row presents the record's next tier to collect (`reward`); a record
// out of range for the catalogue (a tier removed in a later version) is
// shown within the tiers the catalogue has.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Achievement.h"
#include "game/entity/UserAchievement.h"

namespace engine {
class Button;
class Image;
class LocalizedText;
class Slider;
class Text;
}  // namespace engine

namespace App::Component::Common {
class UpRiseAnimation;
}

namespace App::Component::MainMenu::Achievements {

class AchievementInfo : public engine::Component {
  public:
    using TakeRewardAction = void(AchievementInfo* info);
    // The row's collect button was pressed.
    static inline engine::Event<TakeRewardAction> OnTakeReward;

    // Settings.
    engine::Ref<Common::UpRiseAnimation> anim;  // the picture dropping in on a collection
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::SceneObject> waitingBadge;  // shown while tiers wait, with their number
    engine::Ref<engine::Text> waitingText;
    engine::Ref<engine::SceneObject> completeText, completeImage;
    engine::Ref<engine::LocalizedText> localizedNameText;  // writes into titleText
    engine::Ref<engine::LocalizedText> localizedDescriptionText;

    // The catalogue entry of the row.
    const App::Entity::Achievement* achievement = nullptr;

    void SetData(const App::Entity::Achievement& entry, App::Entity::UserAchievement& record);
    // SetData again with the stored pair.
    void UpdateInfo();
    // The collect button: it turns itself off and asks for the payment.
    void TakeReward();
    void RunAnimation();
    // The running value of a progress achievement (total stars, total score,
    // levels with one, two or three stars); 0 for the per-level kinds.
    int GetCurrentAchievementValue() const;

    App::Entity::UserAchievement* Record() const { return _userAchievement; }

  private:
    void UpdateTitle(int collected, int tiers);
    void UpdateProgress(float goal);
    void UpdateDescription(float goal);

    App::Entity::UserAchievement* _userAchievement = nullptr;
};

}  // namespace App::Component::MainMenu::Achievements
