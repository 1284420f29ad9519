// A row of the achievements screen.
#include "game/component/mainmenu/achievements/AchievementInfo.h"

#include <algorithm>
#include <string>

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/managers/DataManager.h"

namespace App::Component::MainMenu::Achievements {

using App::Entity::Achievement;

namespace {

// Fills one achievement row from a catalogue entry and the player's record. SetData keeps pointers
// to both, works out how many tiers are earned and collected, and passes those numbers on to the
// title, progress and description helpers; UpdateInfo repeats this with the same pair once the
// record has changed. Both objects must therefore outlive the row's use of them. A press on the
// collect button only raises OnTakeReward: the row itself neither pays rubies nor advances the
// record.
void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The alpha is set even when no sprite is found, and a later call that finds one enables the image
// again.
void ShowPicture(engine::Image* image, const Achievement& entry, int tier, float alpha) {
    if (!image) return;
    const auto sprite = entry.GetIcon(tier);
    image->sprite = sprite.value_or(std::string());
    // Without its picture the tier shows no plain square in its place.
    image->SetEnabled(sprite.has_value());
    image->SetAlpha(alpha);
}

}  // namespace

// With 5 tiers, level 3 and reward 1, the row has 3 earned, 1 collected and 2 ready: the title
// ends in "1/5", the badge reads 2, the picture is that of tier index 0, and the button offers the
// rubies of levels[1].
void AchievementInfo::SetData(const Achievement& entry, App::Entity::UserAchievement& record) {
    achievement = &entry;
    _userAchievement = &record;
    const int tiers = static_cast<int>(entry.levels.size());
    // Without tiers the widgets keep what they showed; going on would index an empty list.
    if (tiers == 0) return;
    const int earned = std::clamp(record.level, 0, tiers);
    // Clamped to the earned tiers and not to all of them, so the number ready is never negative.
    const int collected = std::clamp(record.reward, 0, earned);
    UpdateTitle(collected, tiers);

    const int ready = earned - collected;
    SetActive(waitingBadge.Get(), ready > 0);
    if (auto* text = waitingText.Get()) text->SetText(ready > 0 ? std::to_string(ready) : std::string());

    // Visibility is set both ways, so a row once shown complete returns to its normal form for a
    // record with tiers left.
    const bool waiting = collected < tiers;
    SetActive(completeText.Get(), !waiting);
    SetActive(completeImage.Get(), !waiting);
    if (auto* button = rewardButton.Get()) SetActive(button->Object(), waiting);
    if (auto* description = localizedDescriptionText.Get()) SetActive(description->Object(), waiting);
    if (!waiting) {
        ShowPicture(iconImage.Get(), entry, tiers - 1, 1);
        if (auto* slider = progressSlider.Get()) SetActive(slider->Object(), false);
        // Past this point collected is below tiers, which keeps the index into levels within
        // range.
        return;
    }

    // The tier last collected, or the first tier, dimmed, before any.
    ShowPicture(iconImage.Get(), entry, std::max(collected - 1, 0), collected == 0 ? 0.5f : 1.0f);
    if (auto* button = rewardButton.Get()) button->interactable = collected < earned;
    if (auto* text = rewardText.Get())
        text->SetText(std::to_string(entry.levels[static_cast<size_t>(collected)].reward));
    const float goal = entry.GetGoal(collected);
    UpdateProgress(goal);
    UpdateDescription(goal);
}

void AchievementInfo::UpdateInfo() {
    if (achievement && _userAchievement) SetData(*achievement, *_userAchievement);
}

void AchievementInfo::UpdateTitle(int collected, int tiers) {
    // The name display writes the name into the title afresh each time, so
    // the count is appended to a clean name.
    if (auto* name = localizedNameText.Get(); name && achievement->localizedName)
        name->SetAsset(*achievement->localizedName);
    auto* title = titleText.Get();
    // A complete row shows the bare name, without a count.
    if (!title || collected >= tiers) return;
    title->SetText(title->GetText() + " " + std::to_string(collected) + "/" + std::to_string(tiers));
}

void AchievementInfo::UpdateProgress(float goal) {
    auto* slider = progressSlider.Get();
    // A Moment achievement has no running value to draw, so its slider is hidden and the progress
    // text is left untouched.
    if (achievement->type == Achievement::Moment) {
        if (slider) SetActive(slider->Object(), false);
        return;
    }
    if (slider) SetActive(slider->Object(), true);
    // The text caps this value at the goal: 130 towards 100 reads "100/100".
    const float value = static_cast<float>(GetCurrentAchievementValue());
    auto& texts = engine::Localization::Instance();
    if (auto* text = progressText.Get())
        text->SetText(texts.FormatNumber(std::min(goal, value)) + "/" + texts.FormatNumber(goal));
    if (slider) {
        // The range goes in before the value, so that the value is set against this tier's goal
        // and not the previous one.
        slider->minValue = 0;
        slider->maxValue = goal;
        slider->SetValueWithoutNotify(value);
    }
}

void AchievementInfo::UpdateDescription(float goal) {
    auto* description = localizedDescriptionText.Get();
    if (!description) return;
    // The goal first, so that the text is never made without it.
    description->SetArguments({engine::Localization::Instance().FormatNumber(goal)});
    // A display that already has its text keeps it; later calls change only the goal.
    if (!description->HasAsset() && achievement->localizedDescription)
        description->SetAsset(*achievement->localizedDescription);
}

int AchievementInfo::GetCurrentAchievementValue() const {
    if (!achievement) return 0;
    const auto& progress = Managers::DataManager::Instance().Progress();
    // Counts missing from a short list read as 0: with two entries stored, Genius, which reads
    // index 2, gets 0.
    auto stars = [&](size_t i) { return i < progress.levelStar.size() ? progress.levelStar[i] : 0; };
    switch (achievement->achievement) {
        case Achievement::Astrologer:
            return progress.totalStar;
        case Achievement::Recordsman:
            return progress.totalScore;
        case Achievement::Pioneer:
            return stars(0);
        case Achievement::Horoshist:
            return stars(1);
        case Achievement::Genius:
            return stars(2);
        default:
            // The per-level kinds keep no running value between levels.
            return 0;
    }
}

void AchievementInfo::TakeReward() {
    // Turned off before the event goes out, so a second press cannot ask for the same tier again.
    // SetData turns it back on if another earned tier waits.
    if (auto* button = rewardButton.Get()) button->interactable = false;
    OnTakeReward(this);
}

// SetData does not start this, so refreshing a row plays no drop by itself.
void AchievementInfo::RunAnimation() {
    if (auto* drop = anim.Get()) drop->ShowTween();
}

}  // namespace App::Component::MainMenu::Achievements
