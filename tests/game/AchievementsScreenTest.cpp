// The achievements screen of the main menu, played through its buttons: the
// rows of the catalogue with their tiers, pictures, goals and progress; the
// collection of a tier's rubies (exactly once, saved at once) with the ruby
// count and the menu's count of waiting tiers following; the states of a row
// from nothing collected to all collected; and records out of range.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/mainmenu/achievements/AchievementButton.h"
#include "game/component/mainmenu/achievements/AchievementInfo.h"
#include "game/component/mainmenu/achievements/Achievements.h"
#include "game/managers/DataManager.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/DataProvider.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::MainMenu::Achievements::AchievementInfo;
using App::Component::MainMenu::Achievements::Achievements;
using App::Managers::DataManager;

// Works on the menu as a player would, by taps and by reading the labels. A test constructs it,
// sets records through DataManager, calls Enter() and then Open(), and only then reads or collects
// rows. The helpers look their objects up again on every call and keep nothing between calls.
class ScreenRun : public LevelSceneRun {
  public:
    ScreenRun() : LevelSceneRun(270, 480) {}

    // Builds the menu over the records set so far.
    void Enter() {
        runner.LoadScene(App::Scenes::MainMenuScene::kName);
        runner.Frames(2);
    }
    void Open() {
        runner.Tap(Find("AchievementsButton"));
        // Game time for the opening to run before a test reads or taps the rows.
        runner.Seconds(0.8f);
    }
    // Null when the menu holds no such object or the object lacks the component. The window is
    // found while still closed, so a test can look at it before Open().
    Achievements* Window() const {
        engine::SceneObject* object = FindUnder("Windows", "Achievements");
        return object ? object->GetComponent<Achievements>() : nullptr;
    }
    // Finds the row by the key of the catalogue entry it is bound to, passing over empty
    // references and unbound rows; null when none matches. Window() is used unchecked, so Enter()
    // must have run.
    AchievementInfo* Row(const std::string& key) const {
        for (auto& ref : Window()->InfoList())
            if (ref && ref->achievement && ref->achievement->key == key) return ref.Get();
        return nullptr;
    }
    std::string Title(AchievementInfo* row) const { return row->titleText->GetText(); }
    // Takes the name from the localization table, so the expected titles hold no text of one
    // language.
    std::string Name(const std::string& key) const {
        return engine::Localization::Instance().Get("Localization/achievement.type." + key + ".name");
    }
    // Reads the object's own active flag, not that of its parents. A null object counts as not
    // shown, so an expectation of "hidden" also passes when the object is missing.
    bool Shown(engine::SceneObject* object) const { return object && object->ActiveSelf(); }
    // Taps the row's collect button, bringing the row into view first.
    void Collect(AchievementInfo* row) {
        // The normalized position is 1 at the top and 0 at the bottom, so row i of n is brought in
        // at 1 - i / (n - 1): with five rows, row 1 gives 0.75 and row 4 gives 0. The division
        // needs at least two rows.
        auto* scroll = FindUnder("Column", "List")->GetComponent<engine::ScrollRect>();
        const auto& rows = Window()->InfoList();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Get() == row)
                scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / (rows.size() - 1));
        // The scrolled list gets one frame before the tap, which is aimed at where the button
        // stands on the screen.
        runner.Frames(1);
        runner.Tap(row->rewardButton->Object());
        runner.Frames(2);
    }
    std::string Waiting() const {
        auto* button = Find("AchievementsButton");
        return button->GetComponent<App::Component::MainMenu::Achievements::AchievementButton>()
            ->newText->GetText();
    }
    // The pointer leads into DataManager's own list, not to a copy, which lets a test compare it
    // with the entry a row holds. Null for an unknown key.
    const App::Entity::Achievement* Entry(const std::string& key) const {
        for (const auto& a : DataManager::Instance().Achievements())
            if (a.key == key) return &a;
        return nullptr;
    }
    std::string RubiesShown() const {
        return FindUnder("Rubies", "Value")->GetComponent<engine::Text>()->GetText();
    }
    // Counts the logged events by name, so a second opening must raise the number from 1 to 2.
    int Opened() {
        int n = 0;
        for (const auto& name : Logged()) n += name == "open_achievements" ? 1 : 0;
        return n;
    }
};

TEST(AchievementsScreen, ListsEveryAchievementWithItsTiersAndOpensToFreshRows) {
    ScreenRun run;
    auto& data = DataManager::Instance();
    // The record's level counts the tiers earned and its reward the tiers collected. Here 2 + 1
    // tiers are earned and none collected, so both the window's count and the menu's count of
    // waiting tiers come to 3.
    data.GetUserAchievement("pioneer").level = 2;
    data.GetUserAchievement("genius").level = 1;
    data.SaveProgress();
    run.Enter();
    Achievements* window = run.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Object()->ActiveSelf()) << "hidden until opened";
    ASSERT_EQ(window->InfoList().size(), data.Achievements().size());
    int tiers = 0;
    for (size_t i = 0; i < data.Achievements().size(); ++i) {
        // Compares addresses: row i must be bound to the catalogue's own entry i, not merely to an
        // equal one.
        EXPECT_EQ(window->InfoList()[i]->achievement, &data.Achievements()[i]) << "catalogue order";
        tiers += static_cast<int>(data.Achievements()[i].levels.size());
    }
    EXPECT_EQ(window->countText->GetText(), "3/" + std::to_string(tiers));
    EXPECT_EQ(run.Waiting(), "3");

    run.Open();
    EXPECT_TRUE(window->Object()->ActiveSelf());
    EXPECT_EQ(run.Opened(), 1);
    // A tier earned while the menu stood is shown at the next opening.
    data.GetUserAchievement("horoshist").level = 1;
    run.runner.PressEscape();
    run.runner.Seconds(0.8f);
    EXPECT_FALSE(window->Object()->ActiveSelf());
    run.runner.Seconds(1);  // the panel comes back and its buttons pop in
    run.Open();
    EXPECT_EQ(run.Opened(), 2);
    // The record was changed in memory after the rows were built, so the button can be pressed
    // only if opening the window refreshes them.
    EXPECT_TRUE(run.Row("horoshist")->rewardButton->interactable);
}

TEST(AchievementsScreen, ARowGoesFromNothingCollectedToNothingWaiting) {
    ScreenRun run;
    auto& data = DataManager::Instance();
    const App::Entity::Achievement* entry = run.Entry("pioneer");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->type, App::Entity::Achievement::Progress);
    // The tail of a title that is not yet complete, such as "/5" for five tiers; the number before
    // it is the count collected.
    const std::string of = "/" + std::to_string(entry->levels.size());
    // Kept as a reference, so the last checks read the same record the collections have changed.
    auto& record = data.GetUserAchievement("pioneer");
    record.level = 2;
    data.SaveProgress();
    run.Enter();
    run.Open();
    AchievementInfo* row = run.Row("pioneer");
    ASSERT_NE(row, nullptr);

    // Two tiers earned, none collected: the first tier's picture dimmed.
    EXPECT_EQ(run.Title(row), run.Name("pioneer") + " 0" + of);
    EXPECT_EQ(row->iconImage->sprite, *entry->GetIcon(0));
    EXPECT_FLOAT_EQ(row->iconImage->Alpha(), 0.5f);
    EXPECT_TRUE(row->rewardButton->interactable);
    EXPECT_EQ(row->rewardText->GetText(), std::to_string(entry->levels[0].reward));
    EXPECT_EQ(run.Waiting(), "2");
    // The title's "0/5" is not all a player sees: the button carries the tiers waiting.
    auto waitingOnRow = [&] { return run.Shown(row->waitingBadge.Get()) ? row->waitingText->GetText() : ""; };
    EXPECT_EQ(waitingOnRow(), "2");

    // The first collection: exactly that tier's rubies, saved at once.
    run.Collect(row);
    const int first = entry->levels[0].reward;
    EXPECT_EQ(data.Progress().Ruby(), first);
    EXPECT_EQ(run.Title(row), run.Name("pioneer") + " 1" + of);
    EXPECT_FLOAT_EQ(row->iconImage->Alpha(), 1.0f);
    // The picture belongs to the last tier collected, index 1 - 1 = 0, which is also the one shown
    // dimmed before any collection. Only the alpha tells the two states apart.
    EXPECT_EQ(row->iconImage->sprite, *entry->GetIcon(0));
    EXPECT_TRUE(row->rewardButton->interactable);
    EXPECT_EQ(run.Waiting(), "1");
    EXPECT_EQ(waitingOnRow(), "1");
    EXPECT_EQ(run.RubiesShown(), std::to_string(first));
    // A new DataProvider loads the stored progress, so this fails if the rubies changed only in
    // memory.
    EXPECT_EQ(App::Services::DataProvider().LoadUserProgress().Ruby(), first);

    // The second: nothing more waits; the progress is shown against tier 2.
    run.Collect(row);
    const int paid = first + entry->levels[1].reward;
    EXPECT_EQ(data.Progress().Ruby(), paid);
    EXPECT_EQ(run.Title(row), run.Name("pioneer") + " 2" + of);
    EXPECT_FALSE(row->rewardButton->interactable);
    EXPECT_EQ(run.Waiting(), "");
    EXPECT_EQ(waitingOnRow(), "");
    EXPECT_FALSE(run.Shown(run.Find("AchievementsButton")->FindChild("Badge")));
    // Goals are indexed from 0, so with two tiers collected index 2 is the third tier, the next
    // one to reach.
    const float goal = entry->GetGoal(2);
    EXPECT_EQ(row->progressText->GetText(), "0/" + engine::Localization::Instance().FormatNumber(goal));
    EXPECT_FLOAT_EQ(row->progressSlider->maxValue, goal);
    EXPECT_TRUE(run.Shown(row->progressSlider->Object()));

    // A press with nothing waiting, even a forced one, pays nothing.
    run.Collect(row);
    // Calls the row directly, past the button's disabled state: TakeReward() itself has to refuse
    // when the tiers collected equal the tiers earned.
    row->TakeReward();
    EXPECT_EQ(data.Progress().Ruby(), paid);
    EXPECT_EQ(record.reward, 2);
    const auto saved = App::Services::DataProvider().LoadUserProgress();
    EXPECT_EQ(saved.Ruby(), paid);
    EXPECT_EQ(saved.UserAchievements()["pioneer"].reward, 2);
}

TEST(AchievementsScreen, TheMouseWheelScrollsTheList) {
    ScreenRun run;
    run.Enter();
    run.Open();
    auto* scroll = run.FindUnder("Column", "List")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "opens at the top";
    // Over a row (its collect button too), towards the player: down the list.
    const engine::Vec2 over = run.runner.ScreenPointOf(run.Window()->InfoList()[0]->rewardButton->Object());
    auto& input = run.runner.engine().Get<engine::Input>();
    // A negative wheel step moves down the list and lowers the position from 1. The later single
    // step up must raise it again, and the step of 50 must stop at exactly 1.
    input.Wheel(over, {0, -2});
    run.runner.Frames(2);
    const float down = scroll->VerticalNormalizedPosition();
    EXPECT_LT(down, 1.0f);
    input.Wheel(over, {0, 1});
    run.runner.Frames(2);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), down);
    input.Wheel(over, {0, 50});
    run.runner.Frames(2);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "no further than the top";
}

TEST(AchievementsScreen, RowsShowCompleteMomentFullAndOutOfRangeRecords) {
    ScreenRun run;
    auto& data = DataManager::Instance();
    // Every level with three stars: more stars than the first tier asks.
    for (const auto& level : data.Levels()) data.GetUserLevel(level.key).score = 1000000;
    const int pioneerTiers = static_cast<int>(run.Entry("pioneer")->levels.size());
    // Writes a record directly, with no check against the catalogue, which is how counts beyond
    // the existing tiers get in.
    auto set = [&](const std::string& key, int level, int reward) {
        auto& record = data.GetUserAchievement(key);
        record.level = level;
        record.reward = reward;
    };
    set("pioneer", pioneerTiers, pioneerTiers);  // all collected
    set("lighting", 1, 0);                       // a feat of one level
    set("astrologer", 1, 0);
    set("genius", 9, 9);  // tiers a later version removed
    set("horoshist", 9, 2);
    data.SaveProgress();
    run.Enter();
    run.Open();

    AchievementInfo* done = run.Row("pioneer");
    // A completed row shows the bare name, without the "collected/total" tail.
    EXPECT_EQ(run.Title(done), run.Name("pioneer"));
    // The last tier's picture: with five tiers, index 4.
    EXPECT_EQ(done->iconImage->sprite, *run.Entry("pioneer")->GetIcon(pioneerTiers - 1));
    EXPECT_TRUE(run.Shown(done->completeText.Get()));
    EXPECT_TRUE(run.Shown(done->completeImage.Get()));
    EXPECT_FALSE(run.Shown(done->rewardButton->Object()));
    EXPECT_FALSE(run.Shown(done->progressSlider->Object()));
    EXPECT_FALSE(run.Shown(done->localizedDescriptionText->Object()));

    AchievementInfo* moment = run.Row("lighting");
    // The slider stays hidden although a tier is waiting, since a feat of one level has no partial
    // progress to show.
    EXPECT_FALSE(run.Shown(moment->progressSlider->Object()));
    EXPECT_TRUE(moment->rewardButton->interactable);
    EXPECT_FALSE(run.Shown(moment->completeImage.Get()));

    AchievementInfo* full = run.Row("astrologer");
    const float goal = run.Entry("astrologer")->GetGoal(0);
    const std::string g = engine::Localization::Instance().FormatNumber(goal);
    // The stars exceed the goal, yet the text stops at the goal, as in "10/10" for a goal of 10,
    // and the slider at its full end.
    EXPECT_EQ(full->progressText->GetText(), g + "/" + g);
    EXPECT_FLOAT_EQ(full->progressSlider->NormalizedValue(), 1);

    EXPECT_TRUE(run.Shown(run.Row("genius")->completeImage.Get()));
    AchievementInfo* shrunk = run.Row("horoshist");
    EXPECT_TRUE(shrunk->rewardButton->interactable);
    // With two tiers collected the next payment is levels[2], even though the record claims nine
    // earned.
    EXPECT_EQ(shrunk->rewardText->GetText(), std::to_string(run.Entry("horoshist")->levels[2].reward));
}

TEST(AchievementsScreen, APaymentTheBalanceCannotTakeIsUndone) {
    ScreenRun run;
    auto& data = DataManager::Instance();
    // One ruby below the largest int, so a reward of 2 or more cannot be added without overflow.
    data.AddRuby(std::numeric_limits<int>::max() - 1);
    data.GetUserAchievement("pioneer").level = 1;
    data.SaveProgress();
    run.Enter();
    run.Open();
    AchievementInfo* row = run.Row("pioneer");
    ::testing::internal::CaptureStderr();
    run.Collect(row);
    // Ends the capture begun just before the tap, so the text holds only what was written during
    // the collection; it must name the achievement.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("pioneer"), std::string::npos) << said;
    // The tier must not count as collected when its rubies were not paid: the record and the
    // balance both stay as they were, and the button still offers the tier.
    EXPECT_EQ(data.GetUserAchievement("pioneer").reward, 0);
    EXPECT_EQ(data.Progress().Ruby(), std::numeric_limits<int>::max() - 1);
    EXPECT_TRUE(row->rewardButton->interactable) << "still waiting";
}

}  // namespace
}  // namespace level_scene_test
