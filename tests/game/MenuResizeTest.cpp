// The main menu and the level map follow the window: after each resize every
// button the player can reach lies wholly on the screen, none covers
// another, and the same buttons stay within reach; a landscape window shows
// them as tall as its height allows, not the upright column shrunk to fit,
// and the pop-ups' ruby count still lies over the screen's own; so do the
// menu's full-screen windows. The logo of the loading screen stands where the
// main menu shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollRect.h"
#include "game/component/shop/ShopWindow.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/LevelMapFixture.h"

namespace level_map_test {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

// Every button the player can reach lies wholly on the screen and covers no
// other; answers their names.
std::set<std::string> ExpectOnScreenAndApart(const std::vector<engine::FocusNavigator::Target>& targets,
                                             engine::Vec2 screen) {
    std::set<std::string> names;
    for (size_t i = 0; i < targets.size(); ++i) {
        const engine::Rect& r = targets[i].px;
        names.insert(targets[i].object->Name());
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= screen.x + 1 && r.y + r.h <= screen.y + 1)
            << targets[i].object->Name() << " leaves the screen";
        for (size_t j = i + 1; j < targets.size(); ++j)
            EXPECT_FALSE(Overlap(r, targets[j].px))
                << targets[i].object->Name() << " covers " << targets[j].object->Name();
    }
    return names;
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
            EXPECT_EQ(ExpectOnScreenAndApart(nav.Targets(), platform->OutputSize()), first);
        }
    }
}

// The screen rectangle of the active object `name` whose parent is `parent`.
engine::Rect RectUnder(const MapRun& run, const std::string& parent, const std::string& name) {
    engine::SceneObject* o = run.FindUnder(parent, name);
    return o ? run.ScreenRect(o) : engine::Rect{};
}

TEST(MenuResize, ALandscapeWindowShowsTheMenuAndTheMapAsTallAsItCan) {
    struct Case {
        const char* scene;
        const char* element;   // a button of the screen
        float height;          // its height in units at rest
        float landscapeScale;  // and its scale in a landscape window
    };
    for (const Case& c : {Case{"mainMenu", "Play", 190, 1}, Case{"levelMap", "LevelButton", 266, 0.7f}}) {
        SCOPED_TRACE(c.scene);
        MapRun run({}, 540, 960);
        run.runner.LoadScene(c.scene);
        run.runner.Seconds(2);
        auto* platform = run.runner.engine().Find<engine::Platform>();
        struct Size {
            int w, h;
        };
        for (Size size : {Size{960, 540}, Size{1280, 720}, Size{540, 960}, Size{1200, 700}}) {
            SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
            platform->Resize(size.w, size.h);
            run.runner.Frames(3);
            const float h = run.ScreenRect(run.Find(c.element)).h;
            if (size.w > size.h) {
                // The canvas is 1080 units high (or wider than 16:9 allows).
                const float scale = std::min(size.w / 1920.0f, size.h / 1080.0f);
                EXPECT_NEAR(h, c.height * c.landscapeScale * scale, 1.5f);
            } else {
                EXPECT_NEAR(h, c.height * std::min(size.w / 1080.0f, size.h / 1920.0f), 1.5f);
            }
            // The shop's ruby count lies over the screen's rubies.
            App::Component::Shop::ShopWindow* shop = nullptr;
            for (auto& o : run.runner.engine().Objects())
                if (auto* w = o->GetComponent<App::Component::Shop::ShopWindow>()) shop = w;
            ASSERT_NE(shop, nullptr);
            shop->Open();
            run.runner.Seconds(1);
            const engine::Rect own = c.scene == std::string("mainMenu")
                                         ? RectUnder(run, "MainPanel", "Rubies")
                                         : RectUnder(run, "Top", "Rubies");
            const engine::Rect over =
                RectUnder(run, c.scene == std::string("mainMenu") ? "Popups" : "Windows", "Rubies");
            EXPECT_NEAR(over.x, own.x, 1.5f);
            EXPECT_NEAR(over.y, own.y, 1.5f);
            EXPECT_NEAR(over.w, own.w, 1.5f);
            EXPECT_NEAR(over.h, own.h, 1.5f);
            run.runner.PressKey(engine::Key::Escape);
            run.runner.Seconds(1);
        }
    }
}

// The menu's full-screen windows, open while the window turns: each lays
// itself out again. In a landscape window its parts are nearly as large as
// the panel's (not the upright column shrunk into the height) and spread over
// the width; the achievements stand two to a line there, one in an upright
// window.
TEST(MenuResize, AnOpenMenuWindowFollowsTheWindowAndUsesALandscapeOne) {
    for (const char* window : {"Settings", "Rules", "Achievements", "Mods"}) {
        SCOPED_TRACE(window);
        MapRun run({}, 540, 960);
        run.runner.LoadScene("mainMenu");
        run.runner.Seconds(2);
        run.runner.Tap(run.Find(std::string(window) + "Button"));
        run.runner.Seconds(1.5f);
        run.runner.PressKey(engine::Key::Enter);  // the rules' show, done at once
        run.runner.Seconds(1);
        engine::SceneObject* column = run.Find(window)->FindChild("Column");
        engine::SceneObject* back = column->FindChild("Back");
        engine::SceneObject* rows =
            window == std::string("Achievements") ? column->FindChild("List")->FindChild("Rows") : nullptr;
        // Scrolled to the end of the list: a turn keeps the list filling its view.
        if (rows) rows->Parent()->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
        auto& nav = run.runner.engine().Get<engine::FocusNavigator>();
        auto* platform = run.runner.engine().Find<engine::Platform>();
        struct Size {
            int w, h;
        };
        for (Size size : {Size{540, 960}, Size{1280, 720}, Size{960, 540}, Size{400, 800}, Size{1200, 700}}) {
            SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
            platform->Resize(size.w, size.h);
            run.runner.Frames(3);
            const auto targets = nav.Targets();
            EXPECT_EQ(ExpectOnScreenAndApart(targets, platform->OutputSize()).count("Back"), 1u);
            const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
            const float backHeight = run.ScreenRect(back).h;
            float left = w, right = 0;
            for (const engine::SceneObject* part : column->Children()) {
                const engine::Rect r = run.ScreenRect(part);
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.w);
            }
            const bool landscape = size.w > size.h;
            if (landscape) {
                EXPECT_GE(backHeight, 0.8f * 160 * std::min(w / 1920, h / 1080));
                EXPECT_GT(right - left, 0.55f * w) << "the window's parts keep to a narrow column";
            } else {
                EXPECT_NEAR(backHeight, 160 * std::min(w / 1080, h / 1920), 1.5f);
            }
            if (rows) {
                ASSERT_GE(rows->ChildCount(), 3u);
                const engine::Rect first = run.ScreenRect(rows->Children()[0]);
                const engine::Rect second = run.ScreenRect(rows->Children()[1]);
                if (landscape) {
                    EXPECT_NEAR(second.y, first.y, 1) << "side by side";
                    EXPECT_GE(second.x, first.x + first.w);
                } else {
                    EXPECT_NEAR(second.x, first.x, 1) << "one above the other";
                    EXPECT_GE(second.y, first.y + first.h);
                }
                const engine::Rect list = run.ScreenRect(rows), view = run.ScreenRect(rows->Parent());
                EXPECT_LE(list.y, view.y + 1);
                EXPECT_GE(list.y + list.h, view.y + view.h - 1) << "blank below the last row";
            }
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
