// The achievements window, its rows and its button.
#include "game/scenes/AchievementsSection.h"

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/mainmenu/achievements/AchievementButton.h"
#include "game/component/mainmenu/achievements/AchievementInfo.h"
#include "game/component/mainmenu/achievements/Achievements.h"
#include "game/component/shop/RubyCount.h"
#include "game/scenes/SceneKit.h"

namespace App::Scenes {

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
namespace Ach = Component::MainMenu::Achievements;

// The top of the list and the foot of the window, from the column's edges:
// under the ribbon and the count, above the back button.
constexpr float kListTop = 440;
constexpr float kListBottom = 270;
// In a landscape window: the column's scale, the list's top (the count and
// the rubies stand beside the ribbon) and its two columns' distance.
constexpr float kLandscapeScale = 0.9f;
constexpr float kLandscapeListTop = 300;
constexpr float kColumnStep = AchievementsSection::kRowSize.x + 40;

using Kit::OneLine;

// The progress along the foot of a row: the bar, and the value and goal at
// its right end.
engine::Slider* ProgressBar(SceneObject* row, engine::Text** valueText) {
    auto* bar = Kit::Node("Progress", row, {0, 0}, {0, 0}, {235, 0}, {705, 70});
    auto* track = Kit::Node("Track", bar, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 40});
    Kit::AddSliced(track, "Ui/slider_track", {480, 48}, {24, 0}, 40.0f / 48.0f)->raycastTarget = false;
    auto* fillObject = Kit::Stretch("Fill", track);
    auto* fill = Kit::AddImage(fillObject, "Ui/slider_fill", P::Accent);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* valueObject = Kit::Node("Value", bar, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {280, 60});
    *valueText = OneLine(Kit::AddText(valueObject, "", 40, P::White, true, engine::TextAnchor::MiddleRight));
    return Kit::AddGauge(bar, fill);
}

// A red badge with a count, its centre at `anchor` of `parent`.
SceneObject* CountBadge(SceneObject* parent, Vec2 anchor, float side, engine::Text** countText) {
    auto* badge = Kit::Node("Badge", parent, anchor, {0.5f, 0.5f}, {0, 0}, {side, side});
    Kit::AddImage(badge, "Ui/badge", P::Red)->raycastTarget = false;
    auto* countObject = Kit::Stretch("Count", badge);
    *countText = Kit::AddText(countObject, "", side * 0.52f, P::White);
    (*countText)->wrap = false;
    return badge;
}

// The collect button in the row's top right corner: a ruby and the tier's rubies.
engine::Button* CollectButton(SceneObject* row, engine::Text** rubiesText) {
    auto* object = Kit::Node("Collect", row, {1, 1}, {1, 1}, {-24, -26}, {200, 130});
    Kit::AddSliced(object, "Ui/button_pill", {384, 136}, {64, 0}, 1.0f, P::Accent);
    auto* ruby = Kit::Node("Ruby", object, {0, 0.5f}, {0, 0.5f}, {22, 4}, {68, 68});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* value = Kit::Node("Value", object, {1, 0.5f}, {1, 0.5f}, {-20, 4}, {96, 80});
    *rubiesText = OneLine(Kit::AddText(value, "0", 48, P::AccentInk));
    return object->AddComponent<engine::Button>();
}

// The ruby balance in the window's top right corner (the panel's own one
// fades out with the panel).
SceneObject* Rubies(SceneObject* column) {
    auto* plate = Kit::Node("Rubies", column, {1, 1}, {1, 0.5f}, {-60, -370}, {300, 120});
    Kit::AddSliced(plate, "Hud/plate", {128, 128}, {44, 44})->raycastTarget = false;
    auto* ruby = Kit::Node("Ruby", plate, {0, 0.5f}, {0, 0.5f}, {18, 0}, {90, 90});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* valueObject = Kit::Node("Value", plate, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {170, 90});
    auto* value = OneLine(Kit::AddText(valueObject, "0", 60, P::White));
    valueObject->SetActive(false);
    valueObject->AddComponent<Component::Common::RubyCount>()->countText = value;
    valueObject->SetActive(true);
    return plate;
}

// The count of waiting tiers on the menu's button.
void Badge(engine::Button* button) {
    SceneObject* object = button->Object();
    engine::Text* count = nullptr;
    SceneObject* badge = CountBadge(object, {0.88f, 0.88f}, 80, &count);
    object->SetActive(false);
    auto* counter = object->AddComponent<Ach::AchievementButton>();
    counter->newText = count;
    counter->badge = badge;
    object->SetActive(true);
}

}  // namespace

SceneObject* AchievementsSection::Row() {
    auto* row = Kit::Node("Achievement", nullptr, {0.5f, 1}, {0.5f, 1}, {0, 0}, kRowSize);
    row->SetActive(false);
    // The row lets a drag through to the list around it.
    Kit::AddPanel(row, P::Navy, 0.8f);

    auto* frame = Kit::Node("Frame", row, {0, 0.5f}, {0, 0.5f}, {24, 0}, {190, 190});
    Kit::AddImage(frame, "Menu/achievement_frame")->raycastTarget = false;
    auto* iconObject = Kit::Centered("Icon", frame, {0, 0}, {133, 133});
    auto* icon = Kit::AddImage(iconObject, "");
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    iconObject->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* drop = iconObject->AddComponent<Component::Common::UpRiseAnimation>();
    drop->isIndependentUpdate = true;
    drop->easeType = engine::Ease::OutBack;

    auto* titleObject = Kit::Node("Title", row, {0, 1}, {0, 1}, {235, -22}, {470, 60});
    auto* title = OneLine(Kit::AddText(titleObject, "", 46, P::White, true, engine::TextAnchor::MiddleLeft));
    auto* name = titleObject->AddComponent<engine::LocalizedText>();
    name->SetTarget(title);

    auto* goalObject = Kit::Node("Goal", row, {0, 1}, {0, 1}, {235, -84}, {470, 100});
    auto* goalText = Kit::AddText(goalObject, "", 40, P::Muted, false, engine::TextAnchor::UpperLeft);
    goalText->bestFit = true;
    goalText->minFontSize = 40;
    auto* goal = goalObject->AddComponent<engine::LocalizedText>();

    engine::Text* progressText = nullptr;
    engine::Slider* progress = ProgressBar(row, &progressText);
    engine::Text* rubies = nullptr;
    engine::Button* collect = CollectButton(row, &rubies);
    // The tiers waiting, on the collect button's corner: the title counts
    // only what was collected.
    engine::Text* waitingCount = nullptr;
    SceneObject* waitingBadge = CountBadge(collect->Object(), {0.02f, 0.9f}, 80, &waitingCount);

    auto* doneObject = Kit::Node("Done", row, {1, 0.5f}, {0.5f, 0.5f}, {-124, 30}, {120, 120});
    Kit::AddImage(doneObject, "Menu/achievement_done")->raycastTarget = false;
    auto* doneTextObject = Kit::Node("DoneText", row, {1, 0.5f}, {0.5f, 0.5f}, {-124, -60}, {200, 56});
    OneLine(Kit::AddLabel(doneTextObject, "Localization/achievements.complete", 40, P::Gold)->Target());

    auto* info = row->AddComponent<Ach::AchievementInfo>();
    info->anim = drop;
    info->iconImage = icon;
    info->titleText = title;
    info->progressSlider = progress;
    info->progressText = progressText;
    info->rewardButton = collect;
    info->rewardText = rubies;
    info->waitingBadge = waitingBadge;
    info->waitingText = waitingCount;
    info->completeText = doneTextObject;
    info->completeImage = doneObject;
    info->localizedNameText = name;
    info->localizedDescriptionText = goal;
    Kit::OnClick(collect, info, &Ach::AchievementInfo::TakeReward);
    return row;
}

Ach::Achievements* AchievementsSection::Add(MainMenuScene::Screen& s) {
    MainMenuScene::Window w = MainMenuScene::MakeWindow(s, "Achievements", "Localization/achievements.title",
                                                        P::Gold, kLandscapeScale);
    w.column->FindChild("Ribbon")->FindChild("Title")->GetComponent<engine::Text>()->color = P::GoldInk;
    auto* window = MainMenuScene::AddWindow<Ach::Achievements>(w);

    // Earned of all tiers, beside the trophy.
    auto* count = Kit::Node("Count", w.column, {0, 1}, {0, 0.5f}, {80, -370}, {420, 100});
    auto* trophy = Kit::Node("Icon", count, {0, 0.5f}, {0, 0.5f}, {0, 0}, {84, 84});
    Kit::AddImage(trophy, "Icon/achievements", P::Gold)->raycastTarget = false;
    auto* countValue = Kit::Node("Value", count, {0, 0.5f}, {0, 0.5f}, {104, 0}, {300, 90});
    auto* countText =
        OneLine(Kit::AddText(countValue, "", 60, P::Gold, true, engine::TextAnchor::MiddleLeft));
    SceneObject* rubies = Rubies(w.column);

    // The list scrolls up and down between the count and the back button.
    auto* view = Kit::StretchEdges("List", w.column, 40, kListBottom, 40, kListTop);
    Kit::AddImage(view, "", engine::Color{1, 1, 1, 0});  // catches drags between the rows
    auto* content = Kit::Node("Rows", view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kRowSize.x, 0});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;

    window->content = content;
    window->achievement = &AchievementsSection::Row;
    window->countText = countText;
    window->rowStep = kRowSize.y + kRowGap;
    window->columnStep = kColumnStep;

    // In a landscape window the count and the rubies stand beside the
    // ribbon, and the list, wider and taller, shows its rows two to a line.
    w.layout->Place(count, {0, 1}, {0, 0.5f}, {80, -170}, {420, 100});
    w.layout->Place(rubies, {1, 1}, {1, 0.5f}, {-60, -170}, {300, 120});
    w.layout->Place(view, LandscapeLayout::Placement::Inset(60, kListBottom, 60, kLandscapeListTop));
    engine::Ref<Ach::Achievements> list(window);
    w.layout->Follow([list](bool landscape) {
        if (Ach::Achievements* achievements = list.Get()) achievements->SetColumns(landscape ? 2 : 1);
    });

    MainMenuScene::AddBackButton(w, window);
    Badge(MainMenuScene::AddMenuButton(s, "AchievementsButton", "achievements", P::Gold, window));
    w.root->SetActive(true);
    return window;
}

}  // namespace App::Scenes
