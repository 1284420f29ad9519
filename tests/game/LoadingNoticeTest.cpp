// A saved progress that cannot be read: the loading screen says so in one
// line, waits long enough for it to be read, and the game goes on to its
// start scene with the unreadable value kept aside.
#include <gtest/gtest.h>

#include "engine/data/KeyValueStore.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/controller/LoadController.h"
#include "game/managers/DataManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"

namespace {

engine::SceneObject* Find(const char* name) {
    for (auto& o : engine::Engine::Current().Objects())
        if (o->Name() == name) return o.get();
    return nullptr;
}

// Until the store is read: its loader goes once it has been (after the
// loading screen's first frame is shown, which may take a few frames).
void UntilTheDataIsRead(engine::HeadlessRunner& runner) {
    ASSERT_TRUE(runner.RunUntil([] { return Find("DataLoader") == nullptr; }, 2));
    ASSERT_NE(Find("DataManager"), nullptr);
}

TEST(LoadingNotice, AnUnreadableSaveIsShownAndTheGameGoesOn) {
    engine::HeadlessRunner runner;
    App::Scenes::RegisterAll(runner.engine());
    runner.Store().SetString("progress", "this is not a saved progress");
    runner.LoadScene(App::Scenes::LoadingScene::kName);
    UntilTheDataIsRead(runner);
    auto* notice = Find("ProgressNotice");
    ASSERT_NE(notice, nullptr);
    auto* text = notice->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("could not be read"), std::string::npos);

    // The bar completes after half a second; the screen stays for the notice.
    runner.Seconds(App::Controller::LoadController::kNoticeSeconds - 0.5f);
    EXPECT_EQ(runner.engine().CurrentSceneName(), App::Scenes::LoadingScene::kName);
    ASSERT_TRUE(runner.RunUntil(
        [&] { return runner.engine().CurrentSceneName() == App::Scenes::MainMenuScene::kName; }, 5));

    // The unreadable value is still there, under its backup key.
    EXPECT_EQ(runner.Store().GetString("progress_unreadable_1"), "this is not a saved progress");
}

TEST(LoadingNotice, NoNoticeForAGoodOrNewSave) {
    engine::HeadlessRunner runner;
    App::Scenes::RegisterAll(runner.engine());
    runner.LoadScene(App::Scenes::LoadingScene::kName);
    UntilTheDataIsRead(runner);
    EXPECT_EQ(Find("ProgressNotice"), nullptr);
}

}  // namespace
