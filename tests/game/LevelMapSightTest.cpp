// The level map holds only what is in sight: a page's buttons are made when
// the page first comes into sight (laid out and tappable in that frame) and
// put away when it leaves; the page of a level just earned is made at once,
// wherever it lies; the indicators, when they do not all fit their row,
// stand for the pages around the current one; and the keyboard's focus
// reaches the buttons of a page made on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "game/component/level/PanelPage.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

using App::Component::Level::PanelPage;

// Ten pages of nine.
constexpr int kLevels = 90;

bool Shown(const LevelButton* button) {
    return button && button->Object()->ActiveInHierarchy();
}

TEST(LevelMapSight, APageIsMadeWhenItComesIntoSightLaidOutAtOnceAndPutAwayWhenItLeaves) {
    Catalogue catalogue(kLevels);
    MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
    run.SetScore(50, 1);  // open on its own, on page 6
    run.Open();
    ScrollPanel* panel = run.Panel();
    EXPECT_EQ(panel->PagesInSight(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(run.Buttons().size(), 9u) << "only the page in sight has buttons";
    EXPECT_FALSE(panel->PageFilled(2));

    // Turning to page 6 makes the pages the view passes over, and no more.
    panel->SetPage(6);
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->PagesInSight(), (std::pair<int, int>{6, 6}));
    for (int page = 1; page <= 6; ++page) EXPECT_TRUE(panel->PageFilled(page)) << page;
    for (int page = 7; page <= 10; ++page) EXPECT_FALSE(panel->PageFilled(page)) << page;
    EXPECT_FALSE(Shown(run.Button(1))) << "a page out of sight is put away";
    EXPECT_TRUE(Shown(run.Button(50)));

    // A jump: in its first frame the page's buttons stand in their grid.
    panel->SetStartPage(9);
    run.runner.Frames(1);
    ASSERT_TRUE(Shown(run.Button(73)));
    const engine::Rect page = engine::UiLayout::CanvasRect(panel->PanelOf(9));
    std::vector<engine::Rect> cells;
    for (int id = 73; id <= 81; ++id) {
        const engine::Rect r = engine::UiLayout::CanvasRect(run.Button(id)->Object());
        EXPECT_GE(r.x, page.x) << id;
        EXPECT_LE(r.x + r.w, page.x + page.w) << id;
        for (const engine::Rect& other : cells)
            EXPECT_FALSE(r.x < other.x + other.w && other.x < r.x + r.w && r.y < other.y + other.h &&
                         other.y < r.y + r.h)
                << "level " << id << " lies over another";
        cells.push_back(r);
    }
    EXPECT_FALSE(Shown(run.Button(50)));

    // Back on page 6, its buttons come out again and take taps.
    panel->SetStartPage(6);
    run.runner.Frames(1);
    ASSERT_TRUE(Shown(run.Button(50)));
    run.runner.Tap(run.Button(50)->Object());
    run.runner.Seconds(0.6f);
    ASSERT_TRUE(run.Info()->IsShown());
    EXPECT_EQ(run.Info()->GetLevel()->key, "50");
}

TEST(LevelMapSight, TheLevelJustEarnedOnAFarPageIsMadeAtOnceAndUnlocksThere) {
    Catalogue catalogue(kLevels);
    MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
    run.SetScore(54, run.Threshold(54, 1));
    run.Store().SetInt(LevelWindow::NextLevelKey, 55);  // on page 7
    run.Open();
    ASSERT_NE(run.Button(55), nullptr);
    EXPECT_FALSE(run.Button(55)->IsOpen());
    EXPECT_FALSE(Shown(run.Button(55))) << "made, and put away until its page is in sight";
    EXPECT_EQ(run.Panel()->Page(), 1);

    run.runner.Seconds(0.35f);
    EXPECT_EQ(run.Panel()->Page(), 7);
    run.runner.Seconds(0.6f);
    EXPECT_TRUE(Shown(run.Button(55)));
    EXPECT_TRUE(run.Button(55)->IsOpen());
    EXPECT_FALSE(run.Button(56)->IsOpen());
}

TEST(LevelMapSight, TheIndicatorsStandForThePagesAroundTheCurrentOneWhenTheyDoNotAllFit) {
    Catalogue catalogue(kLevels);
    MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
    run.Open();
    ScrollPanel* panel = run.Panel();
    auto* row = panel->pages.Get();
    auto standFor = [&] {
        std::vector<int> pages;
        for (auto* dot : row->Children()) pages.push_back(dot->GetComponent<PanelPage>()->Page());
        return pages;
    };
    auto lit = [&] {
        for (auto* dot : row->Children())
            if (dot->GetComponent<engine::Toggle>()->IsOn()) return dot->GetComponent<PanelPage>()->Page();
        return 0;
    };
    // Five fit the row at full size.
    EXPECT_EQ(standFor(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(lit(), 1);
    for (auto* dot : row->Children())
        EXPECT_FLOAT_EQ(dot->EnsureRect().sizeDelta.x, panel->pageIndicatorWidth);
    ASSERT_TRUE(panel->pageText);
    EXPECT_TRUE(panel->pageText->Object()->ActiveInHierarchy());
    EXPECT_EQ(panel->pageText->GetText(), "1 / 10");

    panel->SetPage(7);
    run.runner.Seconds(0.4f);
    EXPECT_EQ(standFor(), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(lit(), 7);

    // A tap on the indicator of page 9 turns there and remembers it.
    run.runner.Tap(row->GetChild(4));
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 9);
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey), 9);
    EXPECT_EQ(standFor(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(lit(), 9);
    EXPECT_EQ(panel->pageText->GetText(), "9 / 10");
}

TEST(LevelMapSight, TheKeyboardReachesTheButtonsOfAPageMadeOnTheWay) {
    Catalogue catalogue(27);
    MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
    run.SetScore(12, 1);  // open on its own, on page 2
    run.Open();
    auto& nav = run.runner.engine().Get<engine::FocusNavigator>();
    run.runner.PressKey(engine::Key::Right);  // shows the focus
    ASSERT_TRUE(nav.RingShown());
    nav.Focus(run.Panel()->rightButton.Get());
    run.runner.PressKey(engine::Key::Enter);
    run.runner.Seconds(0.4f);
    ASSERT_EQ(run.Panel()->Page(), 2);

    engine::SceneObject* target = run.Button(12)->Object();
    for (int step = 0; step < 40 && nav.Focused() != target; ++step) run.runner.PressKey(engine::Key::Tab);
    ASSERT_EQ(nav.Focused(), target) << "Tab goes through the targets of the page in sight";
    run.runner.PressKey(engine::Key::Enter);
    run.runner.Seconds(0.6f);
    ASSERT_TRUE(run.Info()->IsShown());
    EXPECT_EQ(run.Info()->GetLevel()->key, "12");
}

}  // namespace
}  // namespace level_map_test
