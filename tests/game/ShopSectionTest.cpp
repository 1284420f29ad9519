// The shop section as a scene builds it, tapped through: the shop offers one
// booster and a pack of each at the catalogue's prices and says "not enough
// rubies" only when a failed purchase opened it; a pack is paid and received
// whole; a booster of the level that ran out opens the single pop-up alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/booster/Booster.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/ShopWindow.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopSection.h"

namespace {

using App::Managers::DataManager;
using App::Scenes::ShopSection;
using engine::SceneObject;

class ShopSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
        runner.engine().Get<engine::UiSystem>().screenSizeOverride = engine::Vec2{540, 960};
        App::Managers::EventManager::Instance();
        data = &DataManager::Instance();
        auto* windows = App::Scenes::Kit::MakeCanvas("Windows", 20);
        section = ShopSection::Build(windows, ShopSection::MakeBackdrop(windows), {});
        runner.Frames(2);
    }
    void TearDown() override { engine::Analytics::ForceStatus(std::nullopt); }

    static SceneObject* Under(const SceneObject* parent, const std::string& path) {
        const SceneObject* at = parent;
        size_t from = 0;
        while (at && from <= path.size()) {
            size_t slash = path.find('/', from);
            at = at->FindChild(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return const_cast<SceneObject*>(at);
    }
    static std::string TextOf(const SceneObject* parent, const std::string& path) {
        SceneObject* o = Under(parent, path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + path + ">";
    }
    static bool Shown(const App::Component::Booster::PurchaseBooster* p) {
        return p->Object()->LocalScale().x > 0;
    }
    SceneObject* Shop() const { return section.shopWindow->Object(); }

    engine::HeadlessRunner runner;
    DataManager* data = nullptr;
    ShopSection section;
};

TEST_F(ShopSectionTest, EveryBoosterIsOfferedSingleAndAsAPackAtTheCataloguesPrices) {
    section.shop->Open();
    runner.Seconds(0.6f);
    EXPECT_FALSE(Under(Shop(), "NotEnough")->ActiveSelf()) << "opened from a button, nothing failed";
    int rows = 0;
    for (const char* key : {"freeze", "help", "x2"}) {
        SCOPED_TRACE(key);
        const auto* booster = data->GetBooster(key);
        ASSERT_NE(booster, nullptr);
        const std::string row = "Row" + std::to_string(++rows);
        EXPECT_EQ(Under(Shop(), row + "/Picture")->GetComponent<engine::Image>()->sprite,
                  std::string("Sprites/Item/booster_") + key);
        EXPECT_EQ(TextOf(Shop(), row + "/Single/Face/Count"), "×1");
        EXPECT_EQ(TextOf(Shop(), row + "/Single/Face/Price"), std::to_string(booster->oneCost));
        EXPECT_EQ(TextOf(Shop(), row + "/Pack/Face/Count"), "×" + std::to_string(booster->packCount));
        EXPECT_EQ(TextOf(Shop(), row + "/Pack/Face/Price"), std::to_string(booster->packCost));
    }
}

TEST_F(ShopSectionTest, APackIsPaidAndReceivedWholeAndTooFewRubiesLeadBackToTheShop) {
    const auto* x2 = data->GetBooster("x2");
    const int owned = data->GetUserBooster("x2").count;
    data->AddRuby(x2->packCost);

    section.shop->Open();
    runner.Seconds(0.6f);
    runner.Tap(Under(Shop(), "Row3/Pack"));
    runner.Seconds(0.6f);
    ASSERT_TRUE(Shown(section.packPurchase));
    EXPECT_FALSE(Shown(section.purchase));
    EXPECT_EQ(TextOf(section.packPurchase->Object(), "Picture/Pack"), "X" + std::to_string(x2->packCount));
    runner.Tap(Under(section.packPurchase->Object(), "Buy"));
    runner.Seconds(0.6f);
    EXPECT_EQ(data->Progress().Ruby(), 0);
    EXPECT_EQ(data->GetUserBooster("x2").count, owned + x2->packCount);
    EXPECT_FALSE(Shown(section.packPurchase));

    // Now the rubies are gone: a single booster cannot be paid, and the shop
    // comes back saying why.
    section.shop->Open();
    runner.Seconds(0.6f);
    runner.Tap(Under(Shop(), "Row1/Single"));
    runner.Seconds(0.6f);
    ASSERT_TRUE(Shown(section.purchase));
    runner.Tap(Under(section.purchase->Object(), "Buy"));
    runner.Seconds(0.7f);
    EXPECT_FALSE(Shown(section.purchase));
    EXPECT_EQ(Shop()->LocalScale().x, 1);
    EXPECT_TRUE(Under(Shop(), "NotEnough")->ActiveSelf());
    EXPECT_EQ(data->GetUserBooster("x2").count, owned + x2->packCount);
}

TEST_F(ShopSectionTest, ABoosterOfTheLevelThatRanOutOpensTheSinglePopUpAlone) {
    App::Component::Game::Booster::OnActivateFailed("help");
    runner.Seconds(0.6f);
    EXPECT_TRUE(Shown(section.purchase));
    EXPECT_EQ(section.purchase->Offer()->key, "help");
    EXPECT_FALSE(Shown(section.packPurchase));
    EXPECT_EQ(section.packPurchase->Offer(), nullptr);
}

}  // namespace
