// The shop pop-up and the two ruby counters: the shop opens from its button
// and on any failed purchase, even while hidden; the menu counter follows
// the balance; the pop-up counter comes up above every modal window of the
// scene as it opens and fades away as it closes, on real time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/shop/ModalRubyCount.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/RubyCount.h"
#include "game/component/shop/ShopWindow.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

using namespace engine;
using App::Component::Booster::PurchaseBooster;
using App::Component::Common::Alpha;
using App::Component::Common::Fader;
using App::Component::Common::ModalRubyCount;
using App::Component::Common::ModalWindow;
using App::Component::Common::RubyCount;
using App::Component::Shop::ShopWindow;
using App::Managers::DataManager;
using App::Managers::EventManager;

namespace {

// Builds a small canvas by hand and runs the shop, the modal windows and both ruby counters on it,
// frame by frame, with no loaded scene. SetUp starts analytics, credits the balance, then creates
// the objects and steps one frame, so a test begins with components that have already run. A test
// calls a component or changes the balance, lets time pass through Seconds, and reads the result
// from scale, text, alpha, sibling order or the logged events. The fixture's raw pointers refer to
// objects of the runner's scene and own nothing.
SceneObject* Element(const char* name, SceneObject* parent, Vec2 size) {
    auto* o = SceneObject::Create(name, parent);
    auto& rt = o->EnsureRect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = size;
    return o;
}

class ShopWindowTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        runner.engine().Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        // The start needs frames to get through, so it is handed a way to step them. A failed
        // assertion here also keeps the test body from running.
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner.Frames(1); }).IsActive());
        data = &DataManager::Instance();
        // Credited before the counters exist, so the menu counter must pick up 70 by itself,
        // without a change to tell it.
        data->AddRuby(70);

        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* menuCount = Element("rubies", canvas, {300, 100});
        rubies = menuCount->AddComponent<Text>();
        menuCount->AddComponent<RubyCount>()->countText = rubies;

        popups = Element("popups", canvas, {1080, 1920});
        auto* backdrop = Element("backdrop", popups, {1080, 1920});
        backdrop->AddComponent<Image>();
        backdrop->AddComponent<engine::Button>();
        fader = backdrop->AddComponent<Fader>();
        auto* shopObject = Element("shop", popups, {1000, 1400});
        shopObject->AddComponent<ModalWindow>()->fader = fader;
        shop = shopObject->AddComponent<ShopWindow>();
        auto* exitObject = Element("exit", popups, {800, 600});
        exit = exitObject->AddComponent<ModalWindow>();
        exit->fader = fader;
        // Created last, the counter starts as the last child of popups. The windows are its
        // siblings, so their order in this list decides which is drawn on top.
        popupCount = Element("popup rubies", popups, {300, 100});
        group = popupCount->AddComponent<CanvasGroup>();
        popupCount->AddComponent<Alpha>();
        popupCount->AddComponent<ModalRubyCount>();
        runner.Frames(1, kFrame);
    }

    void Seconds(float s) { runner.Seconds(s, kFrame); }
    float Scale(const Component* c) const { return c->Object()->LocalScale().x; }
    // Counts from the start of the runner, so expected values add up over a test: 1 after the
    // first opening, 2 after the second.
    int Logged(const std::string& name) {
        int n = 0;
        for (const auto& e : runner.engine().Get<Analytics>().Events()) n += e.name == name;
        return n;
    }
    SceneObject* Top() const { return popups->Children().back(); }

    HeadlessRunner runner;
    DataManager* data = nullptr;
    Text* rubies = nullptr;
    SceneObject *popups = nullptr, *popupCount = nullptr;
    Fader* fader = nullptr;
    ShopWindow* shop = nullptr;
    ModalWindow* exit = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(ShopWindowTest, TheShopOpensFromItsButtonAndOnEveryFailedPurchase) {
    shop->Open();
    EXPECT_EQ(Logged("open_shop"), 1);
    Seconds(0.6f);
    EXPECT_EQ(Scale(shop), 1);
    shop->Object()->GetComponent<ModalWindow>()->Hide();
    Seconds(0.4f);
    // The rest relies on a fully hidden window; otherwise the next opening would prove nothing.
    ASSERT_EQ(Scale(shop), 0);
    // Hidden, it still hears that a purchase failed.
    PurchaseBooster::OnPurchaseFailed();
    EXPECT_EQ(Logged("open_shop"), 2);
    Seconds(0.6f);
    EXPECT_EQ(Scale(shop), 1);
    // Gone with its object, it hears nothing more.
    SceneObject::Destroy(shop->Object());
    // Lets frames pass after the destruction before the next failure is raised. The shop pointer
    // must not be used from here on.
    Seconds(0.1f);
    PurchaseBooster::OnPurchaseFailed();
    EXPECT_EQ(Logged("open_shop"), 2);
}

TEST_F(ShopWindowTest, TheMenuCounterShowsTheBalanceAndFollowsEveryChange) {
    EXPECT_EQ(rubies->GetText(), "70");
    data->RemoveRuby(25);
    EXPECT_EQ(rubies->GetText(), "45");
    data->AddRuby(100);
    EXPECT_EQ(rubies->GetText(), "145");
    // 1000 is more than the 145 left, so the removal throws and both balance and text stay as they
    // were.
    EXPECT_THROW(data->RemoveRuby(1000), std::runtime_error);
    EXPECT_EQ(rubies->GetText(), "145");
    // A hidden counter catches up with changes made meanwhile when shown again.
    rubies->Object()->SetActive(false);
    // 145 - 45 = 100. No frame runs before the text is read, so reactivation itself has to refresh
    // it.
    data->RemoveRuby(45);
    rubies->Object()->SetActive(true);
    EXPECT_EQ(rubies->GetText(), "100");
    data->AddRuby(1);
    EXPECT_EQ(rubies->GetText(), "101");
}

TEST_F(ShopWindowTest, ThePopUpCounterComesUpAboveEveryModalWindowAndGoesWithIt) {
    EXPECT_EQ(group->alpha, 0);
    // One counter serves both windows in turn. Each pass ends with alpha back at 0, which is where
    // the next one has to start.
    for (ModalWindow* window : {shop->Object()->GetComponent<ModalWindow>(), exit}) {
        SCOPED_TRACE(window->Object()->Name());
        engine::Engine::Current().SetTimeScale(0);  // the fades do not need the game clock
        window->Show();
        EXPECT_EQ(Top(), popupCount);  // drawn above the pop-up that grows
        // Eight frames of 0.02 s land in the middle of the fade. The wide bounds leave the exact
        // curve open; at 0.36 s it must be complete.
        Seconds(0.16f);
        EXPECT_GT(group->alpha, 0.2f);
        EXPECT_LT(group->alpha, 0.8f);
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        window->Hide();
        Seconds(0.4f);
        EXPECT_EQ(group->alpha, 0);
        engine::Engine::Current().SetTimeScale(1);
    }
}

}  // namespace
