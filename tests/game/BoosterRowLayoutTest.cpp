// The booster row on the level screen: a level with one booster shows its
// button in the middle of the row, a level with two shows them either side
// of the middle, the same distance from it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

// The buttons' centres across the window, in pixels from its middle.
std::vector<float> ButtonCentres(LevelSceneRun& run, int width) {
    std::vector<float> out;
    for (const char* key : {"freeze", "help", "x2"})
        if (auto* booster = run.Manager()->boosters->GetBoosterByKey(key)) {
            const engine::Rect r = run.ScreenRect(booster->Object());
            out.push_back(r.x + r.w * 0.5f - width * 0.5f);
        }
    return out;
}

struct RowCase {
    const char* name;
    int booster;  // the level's booster flags
    size_t buttons;
};

class BoosterRow : public testing::TestWithParam<RowCase> {};

TEST_P(BoosterRow, StandsAroundTheMiddle) {
    const RowCase c = GetParam();
    const int width = 270;
    LevelSceneRun run(width, 480);
    run.HandIn(LevelJson(3, 3, 3, {{"turn", 10}, {"booster", c.booster}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    const std::vector<float> centres = ButtonCentres(run, width);
    ASSERT_EQ(centres.size(), c.buttons);
    if (c.buttons == 1) {
        EXPECT_NEAR(centres[0], 0, 1);
    } else {
        EXPECT_NEAR(centres[0] + centres[1], 0, 1);
        EXPECT_GT(std::abs(centres[0] - centres[1]), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BoosterRow,
                         testing::Values(RowCase{"FreezeAlone", 2, 1}, RowCase{"X2Alone", 4, 1},
                                         RowCase{"HelpAndFreeze", 3, 2}, RowCase{"FreezeAndX2", 6, 2}),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace level_scene_test
