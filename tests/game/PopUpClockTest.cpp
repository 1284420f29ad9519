// Who stops the level's clock, with the real level scene and its windows:
// each case overlaps pop-ups, the pause window, a window that goes away and
// a scene change, and checks at every step whether the game clock moves and
// whether a pop-up or the pause window is open. The clock must stand still
// exactly while a holder is open or closing and run again the moment the
// last one has gone; Escape over a pop-up belongs to that pop-up only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/LevelPause.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/managers/DataManager.h"
#include "game/scenes/LevelScene.h"
#include "game/services/SceneLoader.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Booster::PurchaseBooster;
using App::Component::Common::ModalWindow;
using App::Component::Game::LevelPause;

// The level scene in play, with the verbs and readings of the cases below.
class Stage {
  public:
    Stage() {
        // The level is handed in before the scene loads, so that the scene starts with it.
        run.HandIn(LevelJson(3, 3, 3, {{"type", 1}, {"time", 60}}));
        run.runner.LoadScene(App::Scenes::LevelScene::kName);
        // A fatal gtest assertion cannot be used in a constructor, so the result is kept here and
        // the test body asserts it.
        ok = run.RunUntilPlaying(15);
    }

    engine::Engine& Engine() { return run.runner.engine(); }
    // Found once: an inactive window is not found by name.
    LevelPause* Pause() {
        if (!_pause)
            if (auto* o = run.Find("PauseWindow")) _pause = o->GetComponent<LevelPause>();
        return _pause.Get();
    }
    // This also finds a closed pop-up, since closing shrinks it to zero scale and leaves it in the
    // scene; the shop case reads that zero. Returns null when the object or its window component
    // is not there.
    ModalWindow* Window(const char* name) {
        auto* o = run.Find(name);
        return o ? o->GetComponent<ModalWindow>() : nullptr;
    }
    void OpenPurchase() { run.Find("PurchaseWindow")->GetComponent<PurchaseBooster>()->Open("freeze"); }
    void Tap(const char* parent, const char* name) { run.runner.Tap(run.FindUnder(parent, name)); }
    void Seconds(float s) { run.runner.Seconds(s); }

    // Whether the game clock moves over the next frame.
    bool ClockRuns() {
        // Reading the clock costs a frame, so each EXPECT_CLOCK also moves the animations on a
        // little.
        const double before = Engine().GameTimeExact();
        run.runner.Frames(1);
        return Engine().GameTimeExact() > before;
    }
    // Whether the backdrop catches taps (it must not once no window is up).
    bool BackdropUp() {
        auto* o = run.Find("Fader");
        // No backdrop at all counts as one that is not up.
        return o && o->GetComponent<engine::Image>()->raycastTarget;
    }
    bool PauseOpen() { return Pause() && Pause()->IsPaused(); }
    std::string Holders() { return ::testing::PrintToString(Engine().ClockHolders()); }

    LevelSceneRun run{270, 480};
    bool ok = false;

  private:
    // The scene change case asks PauseOpen() after the old window has gone, so this must then read
    // as null; Pause() looks the name up again in the new scene.
    engine::Ref<LevelPause> _pause;
};

struct Case {
    const char* id;  // the test's name
    const char* name;
    // A fatal assertion inside returns from this function only, so nothing that depends on its
    // success may follow the call in the test body.
    std::function<void(Stage&)> play;
};

// Each step says what it expects of the clock right after it.
#define EXPECT_CLOCK(stage, runs) EXPECT_EQ((stage).ClockRuns(), runs) << (stage).Holders()

// Each case gets a level of its own with the clock already running, so it may end with a window
// open or destroyed and need not tidy up.
const Case kCases[] = {
    {"EscapeOverPurchase", "Escape over the purchase pop-up closes the pop-up only",
     [](Stage& s) {
         s.OpenPurchase();
         s.Seconds(0.7f);
         EXPECT_CLOCK(s, false);
         EXPECT_TRUE(s.BackdropUp());
         s.run.runner.PressEscape();
         EXPECT_FALSE(s.PauseOpen());
         // Taken together, the two waits pin the release to the end of the shrinking: at 0.15 s
         // the clock is held, at about 0.45 s it is free. A release on the key press would fail
         // the first check.
         s.Seconds(0.15f);
         EXPECT_CLOCK(s, false);  // still shrinking
         EXPECT_FALSE(s.PauseOpen());
         s.Seconds(0.3f);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.PauseOpen());
         EXPECT_FALSE(ModalWindow::AnyOpen());
         EXPECT_FALSE(s.BackdropUp());
     }},
    {"PauseButtonOverPurchase", "the pause button over the purchase pop-up does not open the pause window",
     [](Stage& s) {
         s.OpenPurchase();
         s.Seconds(0.7f);
         // Calling Click directly goes round the backdrop, which would catch a real tap, so the
         // refusal has to come from the pause logic.
         s.run.Manager()->pauseButton->Click();  // as if a tap reached it
         // Long enough for the pause window to open, as the other cases show, so a click that had
         // worked would be seen.
         s.Seconds(0.6f);
         EXPECT_FALSE(s.PauseOpen());
         // The pop-up can still be closed by its own button, so the refused click left it as it
         // was.
         s.Tap("PurchaseWindow", "Close");
         s.Seconds(0.4f);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.BackdropUp());
     }},
    {"ShopOverPurchase", "the shop over the purchase pop-up keeps the clock until the shop has closed",
     [](Stage& s) {
         ASSERT_LT(App::Managers::DataManager::Instance().Progress().Ruby(), 30);  // too few: it fails
         s.OpenPurchase();
         s.Seconds(0.7f);
         s.Tap("PurchaseWindow", "Buy");
         s.Seconds(0.8f);
         // The purchase window, the first to stop the clock, has shrunk to nothing, so the hold
         // checked below has to be the shop's.
         EXPECT_EQ(s.Window("PurchaseWindow")->Object()->LocalScale().x, 0.0f);
         EXPECT_TRUE(s.Window("ShopWindow")->IsOpen());
         EXPECT_CLOCK(s, false);
         s.run.runner.PressEscape();
         EXPECT_FALSE(s.PauseOpen());
         s.Seconds(0.2f);
         EXPECT_CLOCK(s, false);
         s.Seconds(0.2f);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.PauseOpen());
         EXPECT_FALSE(s.BackdropUp());
     }},
    {"PauseWhileClosing", "pause: open, Escape and the pause button while it closes, then open again",
     [](Stage& s) {
         s.run.runner.PressEscape();
         // The clock stops with the key press, well before the window has finished opening.
         EXPECT_CLOCK(s, false);
         s.Seconds(0.6f);
         EXPECT_TRUE(s.PauseOpen());
         s.Tap("PauseWindow", "Continue");
         s.run.runner.PressEscape();  // while it closes: neither closes twice nor opens again
         s.run.Manager()->pauseButton->Click();
         s.Seconds(0.1f);
         EXPECT_CLOCK(s, false);
         s.Seconds(0.3f);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.PauseOpen());
         EXPECT_FALSE(s.BackdropUp());
         // The two presses ignored during closing must leave nothing behind that would block the
         // next opening.
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         EXPECT_TRUE(s.PauseOpen());
         EXPECT_CLOCK(s, false);
     }},
    {"PausePutAwayWhileClosing", "the pause window put away while it closes opens again",
     [](Stage& s) {
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         s.Tap("PauseWindow", "Continue");
         s.Seconds(0.1f);
         // Put away in the middle of closing, the window cannot finish its shrinking, so switching
         // it off must itself release the clock and the backdrop.
         s.Pause()->Object()->SetActive(false);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.PauseOpen());
         EXPECT_FALSE(s.BackdropUp());
         // Pause() still answers for the inactive window because the call above has already stored
         // the reference.
         s.Pause()->Object()->SetActive(true);
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         EXPECT_TRUE(s.PauseOpen());
         // The interrupted shrinking left the scale part of the way down; opening again must bring
         // it back to full size.
         EXPECT_EQ(s.Pause()->Object()->LocalScale().x, 1.0f);
         EXPECT_CLOCK(s, false);
         s.run.runner.PressEscape();
         s.Seconds(0.4f);
         EXPECT_CLOCK(s, true);
     }},
    {"PausePutAwayWhileOpen", "the pause window put away while open opens again",
     [](Stage& s) {
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         // Unlike the case before, no closing was under way, so no animation is left that could
         // have released the clock.
         s.Pause()->Object()->SetActive(false);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(s.BackdropUp());
         s.Pause()->Object()->SetActive(true);
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         EXPECT_TRUE(s.PauseOpen());
         EXPECT_CLOCK(s, false);
     }},
    {"PopUpDestroyedWhileOpen", "a pop-up destroyed while open gives the clock and the screen back",
     [](Stage& s) {
         s.OpenPurchase();
         s.Seconds(0.3f);
         EXPECT_TRUE(s.BackdropUp());
         engine::SceneObject::Destroy(s.Window("PurchaseWindow")->Object());
         // The destruction gets a frame to take effect before the clock and the backdrop are read.
         s.run.runner.Frames(1);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(ModalWindow::AnyOpen());
         EXPECT_FALSE(s.BackdropUp());
         s.run.runner.PressEscape();  // no pop-up left: Escape pauses
         s.Seconds(0.6f);
         EXPECT_TRUE(s.PauseOpen());
     }},
    {"PauseDestroyedWhileOpen", "the pause window destroyed while open gives the clock and the screen back",
     [](Stage& s) {
         s.run.runner.PressEscape();
         s.Seconds(0.3f);
         engine::SceneObject::Destroy(s.Pause()->Object());
         s.run.runner.Frames(1);
         EXPECT_CLOCK(s, true);
         EXPECT_FALSE(ModalWindow::AnyOpen());
         EXPECT_FALSE(s.BackdropUp());
     }},
    {"SceneChangeFromPause",
     "a scene change from the pause window: held behind the curtain, free in the new scene",
     [](Stage& s) {
         s.run.runner.PressEscape();
         s.Seconds(0.6f);
         int hides = 0;
         // Subscribed before the tap, so a count of 1 marks the OnHide that belongs to this scene
         // change.
         engine::Subscription heard = App::Services::SceneLoader::OnHide.Subscribe([&] { ++hides; });
         s.Tap("PauseWindow", "Replay");
         s.Seconds(0.2f);
         EXPECT_CLOCK(s, false);
         ASSERT_TRUE(s.run.runner.RunUntil([&] { return hides == 1; }, 5));
         // Checked as soon as OnHide arrives and before the new level plays: the old window's hold
         // must already be gone, not just be released later.
         EXPECT_TRUE(s.Engine().ClockHolders().empty()) << s.Holders();
         EXPECT_FALSE(ModalWindow::AnyOpen());
         EXPECT_FALSE(s.PauseOpen());
         ASSERT_TRUE(s.run.RunUntilPlaying(15));
         EXPECT_CLOCK(s, true);
     }},
    {"SceneChangeWithPopUp", "a scene change with a pop-up open",
     [](Stage& s) {
         s.OpenPurchase();
         s.Seconds(0.7f);
         int hides = 0;
         engine::Subscription heard = App::Services::SceneLoader::OnHide.Subscribe([&] { ++hides; });
         // The pop-up gets neither Escape nor Close, so its hold can end only with the old scene.
         App::Services::SceneLoader::Instance().LoadScene(App::Scenes::LevelScene::kName);
         s.Seconds(0.2f);
         EXPECT_CLOCK(s, false);
         ASSERT_TRUE(s.run.runner.RunUntil([&] { return hides == 1; }, 5));
         ASSERT_TRUE(s.run.RunUntilPlaying(15));
         EXPECT_TRUE(s.Engine().ClockHolders().empty()) << s.Holders();
         EXPECT_FALSE(ModalWindow::AnyOpen());
         EXPECT_CLOCK(s, true);
     }},
};

class PopUpClock : public ::testing::TestWithParam<Case> {};

TEST_P(PopUpClock, TheClockStopsAndStartsExactlyWithItsHolders) {
    SCOPED_TRACE(GetParam().name);
    Stage stage;
    ASSERT_TRUE(stage.ok);
    // Without a running clock at the start, a later check that it stands still would prove
    // nothing.
    EXPECT_CLOCK(stage, true);
    GetParam().play(stage);
}

INSTANTIATE_TEST_SUITE_P(Holders, PopUpClock, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // gtest needs unique parameter names without spaces or punctuation,
                             // so the short id is used here and the readable sentence goes into
                             // the trace.
                             return std::string(info.param.id);
                         });

}  // namespace
}  // namespace level_scene_test
