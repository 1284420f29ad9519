// The start of the game: the loading bar following the data store's reports,
// completing once and only at the end of the bar, the loading screen drawn
// before the data store reads its files, and the loading scene going on to
// the start scene through the scene loader.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Slider.h"
#include "game/component/common/LoadDataWhenShown.h"
#include "game/component/loading/LoadSlider.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/Scenes.h"
#include "game/services/SceneLoader.h"
#include "tests/game/AnalyticsStart.h"

namespace {

using App::Component::Loading::LoadSlider;
using App::Managers::DataManager;
using App::Services::SceneLoader;
using engine::SceneObject;

class LoadingBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* object = SceneObject::Create("Bar");
        slider = object->AddComponent<engine::Slider>();
        slider->maxValue = 100;
        object->AddComponent<LoadSlider>();
        bar = object;
        id = LoadSlider::OnLoadingCompleted.Subscribe([this] {
            ++completed;
            completedAt = runner.engine().RealtimeSinceStartup();
        });
    }
    void TearDown() override { id.Reset(); }

    engine::HeadlessRunner runner;
    engine::Slider* slider = nullptr;
    engine::Ref<SceneObject> bar;
    int completed = 0;
    double completedAt = 0;
    engine::Subscription id;
};

TEST_F(LoadingBarTest, ReportsShortOfTheEndNeverCompleteTheLoading) {
    for (float percent : {20.0f, 40.0f, 60.0f, 80.0f}) DataManager::OnDataLoaded(percent);
    runner.Seconds(0.25f);
    // The slides overlap; the bar follows the latest target.
    EXPECT_NEAR(slider->Value(), 40.0f, 3.0f);
    runner.Seconds(2);
    EXPECT_EQ(slider->Value(), 80.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(bar);
}

TEST_F(LoadingBarTest, TheReportOfTheEndCompletesTheLoadingOnceHalfASecondLater) {
    for (float percent : {20.0f, 40.0f, 60.0f, 80.0f}) DataManager::OnDataLoaded(percent);
    runner.Seconds(0.2f);
    const double reported = runner.engine().RealtimeSinceStartup();
    DataManager::OnDataLoaded(100);
    runner.Seconds(0.45f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(bar);
    runner.Seconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt - reported, 0.5, 2.5 * engine::HeadlessRunner::kFrame);
    EXPECT_FALSE(bar);  // the bar is gone with its listener
    DataManager::OnDataLoaded(100);
    runner.Seconds(1);
    EXPECT_EQ(completed, 1);
}

// The whole start, as a player meets it: the loading scene, its bar, and the
// scene loader bringing up the start scene.
TEST(LoadingScene, GoesOnToTheStartSceneOnceTheDataIsLoaded) {
    engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
    engine::HeadlessRunner runner;
    auto& e = runner.engine();
    App::Scenes::RegisterAll(e);
    bool menuBuilt = false;
    e.RegisterScene(App::Scenes::LoadingScene::kMainMenu, [&] { menuBuilt = true; });
    ASSERT_TRUE(App::Testing::StartAnalytics([&runner] { runner.Frames(1); }).IsActive());

    int hides = 0;
    engine::Subscription hiding = SceneLoader::OnHide.Subscribe([&] { ++hides; });
    runner.LoadScene(App::Scenes::LoadingScene::kName);
    EXPECT_EQ(SceneLoader::Instance().startSceneName, "mainMenu");
    ASSERT_TRUE(runner.RunUntil([&] { return hides == 1; }, 5));
    hiding.Reset();

    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(e.CurrentSceneName(), "mainMenu");
    // The lasting services came along.
    EXPECT_TRUE(SceneLoader::Instance().Object()->Persistent());
    EXPECT_TRUE(DataManager::Instance().Object()->Persistent());
    EXPECT_FALSE(DataManager::Instance().Levels().empty());
    // The music manager starts once its music has been made on a worker
    // thread, also when the loading was over first; it lasts the run too.
    for (int i = 0; i < 200000 && !App::Managers::MusicManager::instance; ++i) runner.Frames(1);
    ASSERT_TRUE(App::Managers::MusicManager::instance);
    EXPECT_TRUE(App::Managers::MusicManager::instance->Object()->Persistent());
    std::vector<std::string> logged;
    for (auto& ev : e.Get<engine::Analytics>().Events()) logged.push_back(ev.name);
    EXPECT_EQ(logged, (std::vector<std::string>{"app_start", "open_scene"}));
    EXPECT_EQ(e.Get<engine::Analytics>().Events().back().params["scene_name"], "mainMenu");
    engine::Analytics::ForceStatus(std::nullopt);
}

// The first frame does not wait for the data: the store (every level file,
// the catalogues, the saved progress) is read once the screen is up, and the
// bar follows it from there.
TEST(LoadingScene, DrawsItsFirstFrameBeforeTheDataIsRead) {
    engine::HeadlessRunner runner;
    App::Scenes::RegisterAll(runner.engine());
    auto named = [](const char* name) -> SceneObject* {
        for (auto& o : engine::Engine::Current().Objects())
            if (o->Name() == name) return o.get();
        return nullptr;
    };
    runner.LoadScene(App::Scenes::LoadingScene::kName);
    auto* bar = named("LoadingBar")->GetComponent<engine::Slider>();
    EXPECT_EQ(named("DataManager"), nullptr);
    runner.Frames(1);  // the first frame is drawn without it
    EXPECT_EQ(named("DataManager"), nullptr);
    EXPECT_EQ(bar->Value(), 0);
    // Frames that wait for their pictures are not shown; the data is read
    // in the frame after the first one shown, and a few frames after the
    // first at the latest.
    auto& renderer = runner.engine().Get<engine::Renderer>();
    for (int i = 0; i < App::Component::Common::LoadDataWhenShown::kMaxFramesWaited && !named("DataManager");
         ++i) {
        const bool shown = renderer.FramesPresented() > 0;
        runner.Frames(1);
        if (shown) {
            ASSERT_NE(named("DataManager"), nullptr) << "read in the frame after the first one shown";
        }
    }
    ASSERT_NE(named("DataManager"), nullptr) << "read a few frames after the first at the latest";
    EXPECT_FALSE(DataManager::Instance().Levels().empty());
    runner.Frames(5);
    EXPECT_GT(bar->Value(), 0);
}

}  // namespace
