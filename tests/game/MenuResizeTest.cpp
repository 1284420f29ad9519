// The main menu and the level map follow the window: after each resize every
// button the player can reach lies wholly on the screen, none covers
// another, and the same buttons stay within reach. The logo of the loading
// screen stands where the main menu shows it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/ui/FocusNavigator.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

TEST(MenuResize, MenuAndMapKeepEveryButtonOnScreenAndApart) {
    for (const char* scene : {"mainMenu", "levelMap"}) {
        SCOPED_TRACE(scene);
        MapRun run({}, 540, 960);
        run.runner.LoadScene(scene);
        run.runner.Seconds(2);
        auto& nav = run.runner.engine().Get<engine::FocusNavigator>();
        std::set<std::string> first;
        for (const auto& t : nav.Targets()) first.insert(t.object->Name());
        ASSERT_FALSE(first.empty());
        auto* platform = run.runner.engine().Find<engine::Platform>();

        struct Size {
            int w, h;
        };
        for (Size size : {Size{960, 540}, Size{400, 700}, Size{1200, 700}, Size{720, 960}, Size{540, 960}}) {
            SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
            platform->Resize(size.w, size.h);
            run.runner.Frames(3);
            const auto targets = nav.Targets();
            std::set<std::string> names;
            const engine::Vec2 screen = platform->OutputSize();
            for (size_t i = 0; i < targets.size(); ++i) {
                const engine::Rect& r = targets[i].px;
                names.insert(targets[i].object->Name());
                EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= screen.x + 1 && r.y + r.h <= screen.y + 1)
                    << targets[i].object->Name() << " leaves the screen";
                for (size_t j = i + 1; j < targets.size(); ++j)
                    EXPECT_FALSE(Overlap(r, targets[j].px))
                        << targets[i].object->Name() << " covers " << targets[j].object->Name();
            }
            EXPECT_EQ(names, first);
        }
    }
}

TEST(MenuResize, TheLogoStandsStillFromTheLoadingScreenToTheMenu) {
    for (auto [w, h] :
         {std::pair{540, 960}, std::pair{400, 800}, std::pair{960, 540}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        MapRun run({}, w, h);
        run.runner.LoadScene(App::Scenes::LoadingScene::kName);
        run.runner.Frames(2);
        const engine::Rect loading = run.ScreenRect(run.Find("Logo"));
        ASSERT_TRUE(run.runner.RunUntil(
            [&] { return run.runner.engine().CurrentSceneName() == App::Scenes::MainMenuScene::kName; }, 10));
        run.runner.Frames(2);
        const engine::Rect menu = run.ScreenRect(run.Find("Logo"));
        EXPECT_NEAR(loading.x, menu.x, 0.5f);
        EXPECT_NEAR(loading.y, menu.y, 0.5f);
        EXPECT_NEAR(loading.w, menu.w, 0.5f);
        EXPECT_NEAR(loading.h, menu.h, 0.5f);
    }
}

}  // namespace
}  // namespace level_map_test
