// The scene builders' wiring of buttons, toggles and sliders to the objects
// they act on, when those objects are gone first. Each case builds the real
// scene, destroys the component a widget acts on, lets the frame end (the
// engine frees it then), and uses the widget as a player would: nothing may
// run, nothing may be caught, and the scene stays as it was. A widget that
// kept a plain pointer would call into freed memory here (the sanitizer
// build says so at once; the normal build may change scene, or crash).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/game/LevelPause.h"
#include "game/component/mainmenu/ControlSlider.h"
#include "game/component/mainmenu/MainMenu.h"
#include "game/component/mainmenu/Settings.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/ShopWindow.h"
#include "game/controller/LoadController.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/LevelMapFixture.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

using App::Component::Booster::PurchaseBooster;
using App::Component::Game::LevelComplete;
using App::Component::Game::LevelPause;
using App::Component::MainMenu::ControlSlider;
using App::Component::MainMenu::MainMenu;
using App::Component::MainMenu::Settings;
using App::Component::Shop::ShopWindow;
using App::Controller::LoadController;

// Every live component of type T.
template <class T>
std::vector<T*> All() {
    std::vector<T*> out;
    for (auto& o : engine::Engine::Current().Objects())
        if (auto* c = o->GetComponent<T>(); c && !o->DestroyPending()) out.push_back(c);
    return out;
}

template <class T>
void DestroyAll() {
    const auto found = All<T>();
    ASSERT_FALSE(found.empty()) << "the scene has no " << typeid(T).name();
    for (T* c : found) c->Destroy();
}

// The run of one case: the scene built and settled.
class WiringRun : public level_map_test::MapRun {
  public:
    engine::Button* ButtonUnder(const std::string& parent, const std::string& name) const {
        engine::SceneObject* o = FindUnder(parent, name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Object()->ActiveInHierarchy()) << button->Object()->Name() << " is not shown";
        button->Click();
    }
};

struct Case {
    std::string name;
    std::string scene;
    // Brings the scene to where the widget can be used (opens a window).
    std::function<void(WiringRun&)> prepare;
    std::function<void()> destroy;
    std::function<void(WiringRun&)> use;
};

// The level's pause window, opened.
void OpenPause(WiringRun& run) {
    ASSERT_TRUE(run.RunUntilPlaying(10));
    for (LevelPause* pause : All<LevelPause>()) pause->Show();
    run.runner.Frames(30);
}

// The first level's information panel, opened from its button.
void OpenFirstLevel(WiringRun& run) {
    ASSERT_NE(run.Button(1), nullptr);
    run.runner.Tap(run.Button(1)->Object());
    run.runner.Seconds(1);
}

// The shop, opened from the map's ruby count.
void OpenShop(WiringRun& run) {
    run.Press(run.ButtonUnder("Top", "Rubies"));
    run.runner.Seconds(1);
}

std::vector<Case> Cases() {
    const std::string map = App::Scenes::LevelMapScene::kName;
    const std::string menu = App::Scenes::MainMenuScene::kName;
    const std::string level = App::Scenes::LevelScene::kName;
    auto none = [](WiringRun&) {};
    return {
        {"MapRubiesWithoutTheShop", map, none, DestroyAll<ShopWindow>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("Top", "Rubies")); }},
        {"InfoShopWithoutTheShop", map, OpenFirstLevel, DestroyAll<ShopWindow>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("LevelInfo", "Shop")); }},
        {"ShopSingleOfferWithoutItsPurchase", map, OpenShop, DestroyAll<PurchaseBooster>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("Row1", "Single")); }},
        {"ShopPackOfferWithoutItsPurchase", map, OpenShop, DestroyAll<PurchaseBooster>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("Row1", "Pack")); }},
        {"InfoStartWithoutTheLoader", map, OpenFirstLevel, DestroyAll<LoadController>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("LevelInfo", "Start")); }},
        {"MenuPlayWithoutTheLoader", menu, none, DestroyAll<LoadController>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("Column", "Play")); }},
        {"MenuSettingsButtonWithoutItsWindow", menu, none, DestroyAll<Settings>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("SettingsButtonSlot", "SettingsButton")); }},
        {"MenuSettingsButtonWithoutThePanel", menu, none, DestroyAll<MainMenu>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("SettingsButtonSlot", "SettingsButton")); }},
        {"VolumeWithoutItsControl", menu, none, DestroyAll<ControlSlider>,
         [](WiringRun&) {
             ASSERT_FALSE(All<engine::Slider>().empty());
             for (auto* slider : All<engine::Slider>())
                 slider->SetValue(slider->Value() > 0.5f ? 0.1f : 0.9f);
             for (auto* toggle : All<engine::Toggle>()) toggle->SetIsOn(!toggle->IsOn());
         }},
        {"LanguageWithoutTheSettings", menu, none, DestroyAll<Settings>,
         [](WiringRun&) {
             ASSERT_FALSE(All<engine::Toggle>().empty());
             for (auto* toggle : All<engine::Toggle>()) toggle->SetIsOn(!toggle->IsOn());
         }},
        {"PauseReplayWithoutTheLoader", level, OpenPause, DestroyAll<LoadController>,
         [](WiringRun& r) { r.Press(r.ButtonUnder("PauseWindow", "Replay")); }},
        {"CompleteNextWithoutItsWindow", level, OpenPause, DestroyAll<LevelComplete>,
         [](WiringRun& r) {
             // The window shown as a win shows it, without its component.
             engine::Button* next = r.ButtonUnder("WinWindow", "Next");
             ASSERT_NE(next, nullptr);
             next->Object()->Parent()->SetActive(true);
             r.runner.Frames(1);
             r.Press(next);
         }},
    };
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class BuilderWiring : public ::testing::TestWithParam<Case> {};

TEST_P(BuilderWiring, AWidgetWhoseTargetIsGoneDoesNothing) {
    const Case& c = GetParam();
    WiringRun run;
    run.HandIn(LevelJson(3, 3, 3));
    run.runner.LoadScene(c.scene);
    run.runner.Seconds(1);
    ASSERT_EQ(run.runner.engine().CurrentSceneName(), c.scene);
    c.prepare(run);
    if (HasFatalFailure()) return;
    c.destroy();
    if (HasFatalFailure()) return;
    run.runner.Frames(1);  // the component is freed at the end of the frame
    c.use(run);
    if (HasFatalFailure()) return;
    run.runner.Seconds(3);
    EXPECT_EQ(run.runner.engine().CurrentSceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BuilderWiring, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace level_scene_test
