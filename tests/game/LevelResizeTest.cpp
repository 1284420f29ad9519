// The level screen follows the window: after a resize the board is fitted
// to its room again (in a landscape window the room is the screen's left
// part, as tall as the window, with the panels in a column on its right) and
// the banners parked off screen stay off screen, and the pause window hides
// the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/component/game/TileBackground.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using engine::Rect;

// The board's tiles on screen: the box around every tile's cell.
Rect TilesOnScreen(const LevelSceneRun& run) {
    engine::Camera* camera = engine::Camera::Main();
    const float half = App::Component::Game::TileBackground::CellSize() * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i < run.Board()->Tiles().size(); ++i) {
        const engine::Vec3 p = run.TileObject(static_cast<int>(i))->Position();
        for (float dx : {-half, half})
            for (float dy : {-half, half}) {
                const engine::Vec3 s = camera->WorldToScreenPoint({p.x + dx, p.y + dy, 0});
                x0 = std::min(x0, s.x);
                x1 = std::max(x1, s.x);
                y0 = std::min(y0, s.y);
                y1 = std::max(y1, s.y);
            }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(LevelResize, TheBoardRefitsAndParkedBannersStayOffScreen) {
    LevelSceneRun run(540, 960);
    run.HandIn(LevelJson(4, 5, 4,
                         {{"turn", 10},
                          {"available", {4, 5, 6, 7, 8, 9, 10, 11, 12}},
                          {"hasBonus", true},
                          {"bonusStartValue", 2},
                          {"booster", 6}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    auto* platform = run.runner.engine().Find<engine::Platform>();

    struct Size {
        int w, h;
    };
    for (Size size : {Size{960, 540}, Size{1200, 700}, Size{720, 960}, Size{400, 700}, Size{540, 960}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        platform->Resize(size.w, size.h);
        run.runner.Frames(3);

        const Rect room = run.ScreenRect(run.Find("BoardRoom"));
        const Rect tiles = TilesOnScreen(run);
        EXPECT_GE(tiles.x, room.x - 1);
        EXPECT_GE(tiles.y, room.y - 1);
        EXPECT_LE(tiles.x + tiles.w, room.x + room.w + 1);
        EXPECT_LE(tiles.y + tiles.h, room.y + room.h + 1);
        EXPECT_TRUE(tiles.w >= room.w * 0.8f || tiles.h >= room.h * 0.8f)
            << "tiles " << tiles.w << " x " << tiles.h << " in a room of " << room.w << " x " << room.h;
        if (size.w > size.h) {
            EXPECT_GE(tiles.h, size.h * 0.6f) << "a board of five rows takes most of the window's height";
            for (const char* panel : {"Top", "Bonus", "Boosters"}) {
                ASSERT_NE(run.Find(panel), nullptr) << panel;
                EXPECT_GE(run.ScreenRect(run.Find(panel)).x, room.x + room.w - 1) << panel;
            }
        }

        for (const char* name : {"TurnBanner", "FailBanner", "CompleteBanner"}) {
            const Rect r = run.ScreenRect(run.FindUnder("Windows", name));
            EXPECT_TRUE(r.x >= size.w || r.x + r.w <= 0) << name << " at " << r.x << ".." << r.x + r.w;
        }
    }
}

}  // namespace
}  // namespace level_scene_test
