// The headless runner plays a tiny scene as a test would: a button on a
// canvas is tapped, Escape is pressed, the store answers, and the data folder
// is the runner's own.
#include <gtest/gtest.h>

#include "engine/data/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

struct EscapeCounter : Component {
    int count = 0;
    void Update() override { count += Engine::Current().Get<Input>().EscapeDown() ? 1 : 0; }
};

TEST(HeadlessRunner, TapsAButtonOnACanvasAndPressesEscape) {
    HeadlessRunner run;
    int clicks = 0;
    EscapeCounter* esc = nullptr;
    run.engine().RegisterScene("s", [&] {
        auto* canvas = SceneObject::Create("canvas");
        canvas->EnsureRect();
        canvas->AddComponent<Canvas>();
        auto* b = SceneObject::Create("button", canvas);
        b->EnsureRect().sizeDelta = {300, 150};
        b->SetLocalPosition({200, -300, 0});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
        esc = SceneObject::Create("esc")->AddComponent<EscapeCounter>();
    });
    run.LoadScene("s");
    run.Frames(1);
    run.Tap(run.engine().Objects()[1].get());
    EXPECT_EQ(clicks, 1);
    run.TapScreen({1, 1});  // far from the button
    EXPECT_EQ(clicks, 1);
    run.PressEscape();
    EXPECT_EQ(esc->count, 1);
    run.Frames(2);
    EXPECT_EQ(esc->count, 1);  // went down once, not held
}

TEST(HeadlessRunner, OwnDataFolderAndVirtualTime) {
    std::filesystem::path dir;
    {
        HeadlessRunner run;
        dir = run.DataDir();
        run.Store().SetInt("n", 3);
        EXPECT_EQ(run.Store().GetInt("n"), 3);
        double before = run.engine().RealtimeSinceStartup();
        run.Seconds(2.0f);
        EXPECT_NEAR(run.engine().RealtimeSinceStartup() - before, 2.0, 1e-3);
        EXPECT_TRUE(std::filesystem::exists(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
