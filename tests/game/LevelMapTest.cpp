// The level map through the real scene: which levels are open for a given
// progress, the opening of exactly the level just earned (and its panel when
// the win window's "next" asked for it), the page remembered, stored values
// that are broken, catalogues of any size, paging by arrows, indicators and
// drags, and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

TEST(LevelMap, OpensTheFirstLevelEveryLevelWithAScoreAndTheOneAfterEachWonLevel) {
    // Best scores by level: 0 stands for never played; "star N" for the
    // level's own N-th threshold; -1 for a score above 0 that earns no star.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> scores;  // level, stars (-1: a score without a star)
        std::vector<int> open;
    };
    const std::vector<Case> cases = {
        {"a new player", {}, {1}},
        {"the first level played without a star", {{1, -1}}, {1}},
        {"the first level won", {{1, 1}}, {1, 2}},
        {"three won in a row", {{1, 3}, {2, 1}, {3, 2}}, {1, 2, 3, 4}},
        // A later level with a score is open on its own, and opens the next when it has a star.
        {"a score beyond a locked level", {{1, -1}, {5, 1}}, {1, 5, 6}},
        {"a score without a star beyond", {{7, -1}}, {1, 7}},
        {"the last level but one won", {{43, 1}, {44, -1}}, {1, 43, 44}},
        // Once the last shipped level is open the map goes on (EndlessLevelsTest).
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRun run;
        for (auto [id, stars] : c.scores) run.SetScore(id, stars < 0 ? 1 : run.Threshold(id, stars));
        run.Open();
        run.ShowEveryPage();
        ASSERT_EQ(run.Buttons().size(), run.Data().Levels().size());
        EXPECT_EQ(run.OpenLevels(), c.open);
        for (auto* button : run.Buttons()) {
            const auto& level = *button->GetLevel();
            SCOPED_TRACE(level.key);
            // What the game manager checks before it plays a level.
            EXPECT_EQ(run.Data().GetUserLevel(level.key).isOpen, button->IsOpen());
            EXPECT_EQ(button->Object()->GetComponent<engine::Button>()->interactable, button->IsOpen());
            EXPECT_EQ(button->text->Object()->ActiveSelf(), button->IsOpen());
            int lit = 0;
            for (auto& star : button->stars) lit += star->ActiveSelf() ? 1 : 0;
            EXPECT_EQ(lit, button->IsOpen() ? level.GetStar(run.Data().GetUserLevel(level.key).score) : 0);
        }
    }
}

TEST(LevelMap, TheLevelJustEarnedUnlocksOnItsPageAndItsPanelOpensWhenNextAskedForIt) {
    MapRun run;
    for (int id = 1; id <= 9; ++id) run.SetScore(id, run.Threshold(id, 1));
    run.Store().SetInt(LevelWindow::NextLevelKey, 10);
    run.Store().SetInt(LevelWindow::OpenLevelKey, 10);
    run.Open();
    // Read and gone at once; drawn locked although it is open.
    EXPECT_FALSE(run.Store().HasKey(LevelWindow::NextLevelKey));
    EXPECT_TRUE(run.Data().GetUserLevel("10").isOpen);
    EXPECT_FALSE(run.Button(10)->IsOpen());
    EXPECT_EQ(run.Panel()->Page(), 1);
    EXPECT_TRUE(run.Button(9)->IsOpen());
    EXPECT_FALSE(run.Button(11)->IsOpen());

    // 0.3 s: the view turns to its page and remembers it.
    run.runner.Seconds(0.35f);
    EXPECT_EQ(run.Panel()->Page(), 2);
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey, 0), 2);
    EXPECT_FALSE(run.Store().HasKey(LevelWindow::OpenLevelKey));
    EXPECT_FALSE(run.Button(10)->IsOpen());
    // 0.8 s: it unlocks in place; nothing else changed.
    run.runner.Seconds(0.5f);
    EXPECT_TRUE(run.Button(10)->IsOpen());
    EXPECT_FALSE(run.Button(11)->IsOpen());
    EXPECT_FALSE(run.Info()->IsShown());
    // 1.3 s: its panel.
    run.runner.Seconds(0.5f);
    ASSERT_TRUE(run.Info()->IsShown());
    EXPECT_EQ(run.Info()->GetLevel()->key, "10");
    EXPECT_TRUE(run.Window()->LevelShown());
}

TEST(LevelMap, NoOpeningForALevelPlayedBeforeAndTheNextLevelRequestWaitsForOne) {
    MapRun run;
    run.SetScore(1, run.Threshold(1, 2));
    run.SetScore(2, 10);  // played already
    run.Store().SetInt(LevelWindow::NextLevelKey, 2);
    run.Store().SetInt(LevelWindow::OpenLevelKey, 2);
    run.Open();
    EXPECT_TRUE(run.Button(2)->IsOpen());
    run.runner.Seconds(2);
    EXPECT_FALSE(run.Info()->IsShown());
    EXPECT_FALSE(run.Store().HasKey(LevelWindow::NextLevelKey));
    EXPECT_EQ(run.Store().GetInt(LevelWindow::OpenLevelKey), 2);  // until an opening reads it

    // The level earned without "next": it unlocks, and no panel opens.
    MapRun again;
    again.SetScore(1, again.Threshold(1, 1));
    again.Store().SetInt(LevelWindow::NextLevelKey, 2);
    again.Open();
    again.runner.Seconds(2);
    EXPECT_TRUE(again.Button(2)->IsOpen());
    EXPECT_FALSE(again.Info()->IsShown());
}

TEST(LevelMap, BrokenStoredValuesCountAsTheirDefaults) {
    struct Case {
        const char* name;
        std::function<void(engine::KeyValueStore&)> store;
        int page;  // the page shown
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](auto&) {}, 1},
        {"a page stored", [](auto& s) { s.SetInt(ScrollPanel::LastPageKey, 2); }, 2},
        {"a page past the last", [](auto& s) { s.SetInt(ScrollPanel::LastPageKey, 6); }, 1},
        {"page 0", [](auto& s) { s.SetInt(ScrollPanel::LastPageKey, 0); }, 1},
        {"a negative page", [](auto& s) { s.SetInt(ScrollPanel::LastPageKey, -4); }, 1},
        {"a page as text", [](auto& s) { s.SetString(ScrollPanel::LastPageKey, "2"); }, 1},
        {"a page as a float", [](auto& s) { s.SetFloat(ScrollPanel::LastPageKey, 2.0f); }, 1},
        {"a next level that does not exist",
         [](auto& s) {
             s.SetInt(LevelWindow::NextLevelKey, 999);
             s.SetInt(LevelWindow::OpenLevelKey, 999);
         },
         1},
        {"a negative next level", [](auto& s) { s.SetInt(LevelWindow::NextLevelKey, -2); }, 1},
        {"a next level as text", [](auto& s) { s.SetString(LevelWindow::NextLevelKey, "2"); }, 1},
        {"a next level that is locked", [](auto& s) { s.SetInt(LevelWindow::NextLevelKey, 5); }, 1},
        {"an open level as text",
         [](auto& s) {
             s.SetInt(LevelWindow::NextLevelKey, 2);
             s.SetString(LevelWindow::OpenLevelKey, "2");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRun run;
        run.SetScore(1, run.Threshold(1, 1));
        c.store(run.Store());
        run.Open();
        run.runner.Seconds(2);
        EXPECT_EQ(run.Panel()->Page(), c.page);
        run.ShowEveryPage();
        EXPECT_EQ(run.OpenLevels(), (std::vector<int>{1, 2}));
        EXPECT_FALSE(run.Info()->IsShown());
        EXPECT_FALSE(run.Store().HasKey(LevelWindow::NextLevelKey));
        EXPECT_EQ(run.Buttons().size(), run.Data().Levels().size());
    }
}

TEST(LevelMap, HoldsTheWholeCatalogueNineLevelsToAPage) {
    struct Case {
        int levels, pages;
    };
    for (Case c : {Case{9, 1}, Case{18, 2}, Case{27, 3}, Case{28, 4}, Case{90, 10}}) {
        SCOPED_TRACE(c.levels);
        Catalogue catalogue(c.levels);
        MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
        run.Store().SetInt(ScrollPanel::LastPageKey, 5);
        run.Open();
        run.ShowEveryPage();
        ASSERT_EQ(run.Data().Levels().size(), static_cast<size_t>(c.levels));
        EXPECT_EQ(run.Panel()->PageCount(), c.pages);
        EXPECT_EQ(run.Buttons().size(), static_cast<size_t>(c.levels));
        // Each page panel holds its nine (the last the rest), in order.
        auto* content = run.Panel()->content.Get();
        ASSERT_EQ(content->ChildCount(), c.pages);
        for (int p = 0; p < c.pages; ++p) {
            auto* page = content->GetChild(p);
            EXPECT_EQ(page->ChildCount(), std::min(9, c.levels - 9 * p));
            EXPECT_EQ(page->GetChild(0)->GetComponent<LevelButton>()->GetLevel()->Id(), 9 * p + 1);
        }
        EXPECT_EQ(run.Panel()->Page(), c.pages >= 5 ? 5 : 1);
        // One indicator per page while they fit at full size (else as many
        // as fit), all within their row; with one page no arrows, indicators
        // or dragging.
        auto* pages = run.Panel()->pages.Get();
        const int fit =
            static_cast<int>(engine::UiLayout::LocalRect(pages).w / run.Panel()->pageIndicatorWidth);
        EXPECT_EQ(pages->ChildCount(), std::min(c.pages, fit));
        EXPECT_EQ(pages->ActiveSelf(), c.pages > 1);
        const auto row = engine::UiLayout::CanvasRect(pages);
        for (auto* dot : pages->Children()) {
            const auto r = engine::UiLayout::CanvasRect(dot);
            EXPECT_GE(r.x, row.x - 0.5f);
            EXPECT_LE(r.x + r.w, row.x + row.w + 0.5f);
        }
        EXPECT_EQ(run.Panel()->Object()->GetComponent<engine::ScrollRect>()->horizontal, c.pages > 1);
        EXPECT_EQ(run.Panel()->leftButton->ActiveSelf(), run.Panel()->Page() > 1);
        EXPECT_EQ(run.Panel()->rightButton->ActiveSelf(), run.Panel()->Page() < c.pages);
    }
}

TEST(LevelMap, ArrowsAndIndicatorsTurnAndRememberThePageADragTurnsWithoutRemembering) {
    Catalogue catalogue(27);
    MapRun run(engine::HeadlessRunner::Options{.assetsDir = catalogue.Dir()});
    run.Open();
    ScrollPanel* panel = run.Panel();
    auto* content = panel->content.Get();
    auto centred = [&](int page) {
        return std::fabs(content->LocalPosition().x + panel->PositionOf(page)) < 1;
    };
    EXPECT_TRUE(centred(1));
    EXPECT_FALSE(run.Store().HasKey(ScrollPanel::LastPageKey)) << "a visit alone stores nothing";

    run.runner.Tap(panel->rightButton.Get());
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 2);
    EXPECT_TRUE(centred(2));
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey), 2);
    run.runner.Tap(panel->pages->GetChild(2));
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 3);
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey), 3);
    EXPECT_FALSE(panel->rightButton->ActiveSelf());
    run.runner.Tap(panel->leftButton.Get());
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 2);

    // A quick flick to the left turns one page on, whatever its length.
    const engine::Vec2 middle = run.runner.ScreenPointOf(panel->Object());
    run.runner.Drag(middle, {middle.x - 40, middle.y}, 4);
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 3);
    EXPECT_TRUE(centred(3));
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey), 2) << "a page reached by dragging is not stored";

    // A slow drag that comes to rest before the release snaps to the nearest page.
    auto& input = run.runner.engine().Get<engine::Input>();
    const float page = panel->PositionOf(2) - panel->PositionOf(1);
    const float scale = engine::Canvas::Of(panel->Object())->Scale();
    input.PointerMove(middle);
    input.PointerDown(middle);
    run.runner.Frames(1);
    for (int i = 1; i <= 20; ++i) {
        input.PointerMove({middle.x + page * scale * 0.7f * static_cast<float>(i) / 20, middle.y});
        run.runner.Frames(1);
    }
    run.runner.Frames(2);  // at rest
    input.PointerUp({middle.x + page * scale * 0.7f, middle.y});
    run.runner.Seconds(0.4f);
    EXPECT_EQ(panel->Page(), 2);
    EXPECT_TRUE(centred(2));
    EXPECT_EQ(run.Store().GetInt(ScrollPanel::LastPageKey), 2);
}

TEST(LevelMap, EscapeClosesTheOpenPanelFirstAndLeavesTheBareMap) {
    MapRun run;
    run.Open();
    run.runner.Tap(run.Button(1)->Object());
    run.runner.Seconds(0.6f);
    ASSERT_TRUE(run.Info()->IsShown());
    run.runner.PressEscape();
    run.runner.Seconds(0.6f);
    EXPECT_FALSE(run.Info()->IsShown());
    EXPECT_FALSE(App::Services::SceneLoader::Instance().IsLoading()) << "the map stays";

    // A locked level cannot be tapped.
    run.runner.Tap(run.Button(2)->Object());
    run.runner.Seconds(0.6f);
    EXPECT_FALSE(run.Info()->IsShown());

    run.runner.PressEscape();
    EXPECT_TRUE(App::Services::SceneLoader::Instance().IsLoading());
    ASSERT_TRUE(run.runner.RunUntil(
        [&] { return run.runner.engine().CurrentSceneName() != App::Scenes::LevelMapScene::kName; }, 3));
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), App::Services::SceneLoader::Instance().startSceneName);
}

}  // namespace
}  // namespace level_map_test
