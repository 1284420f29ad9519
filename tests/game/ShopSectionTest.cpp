// The shop section as a scene builds it, tapped through: the shop offers one
// booster and a pack of each at the catalogue's prices and says "not enough
// rubies" only when a failed purchase opened it; a pack is paid and received
// whole; a stock that cannot take the offer refuses it as full, before any
// ruby is taken; every way an offer's confirmation ends leads back to the shop
// without counting a new opening; a booster of the level that ran out opens
// the single pop-up alone.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/booster/Booster.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/ShopWindow.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopSection.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

namespace {

using App::Managers::DataManager;
using App::Scenes::ShopSection;
using engine::SceneObject;

// Builds the shop section on a headless engine, drives it by taps, Escape and raised events, and
// reads the outcome from the scene, the player's data and the analytics log. Windows are judged by
// their horizontal scale, so a test lets time run after each action before it looks. The tests
// share the fixture's runner, the DataManager instance and the section, and SetUp forces the
// analytics status before starting analytics. TearDown lifts that forced status again, as it is
// set through a static call and not on the fixture's own engine.
class ShopSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Analytics::ForceStatus(engine::DependencyStatus::Available);
        // A fixed screen makes raw screen points, such as the backdrop tap at 10, 950, land on the
        // same spot in each run.
        runner.engine().Get<engine::UiSystem>().screenSizeOverride = engine::Vec2{540, 960};
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner.Frames(1); }).IsActive());
        data = &DataManager::Instance();
        auto* windows = App::Scenes::Kit::MakeCanvas("Windows", 20);
        section = ShopSection::Build(windows, ShopSection::MakeBackdrop(windows), {});
        runner.Frames(2);
    }
    void TearDown() override { engine::Analytics::ForceStatus(std::nullopt); }

    // Looks up one name per step: "Row1/Single" finds Row1, then Single below it. A name that is
    // not found makes the pointer null, which ends the loop and is returned, so a caller that
    // dereferences the result relies on the path being right.
    static SceneObject* Under(const SceneObject* parent, const std::string& path) {
        const SceneObject* at = parent;
        size_t from = 0;
        while (at && from <= path.size()) {
            size_t slash = path.find('/', from);
            // For the last name slash is npos, and the difference is still far larger than what is
            // left of the path, so substr takes the rest.
            at = at->FindChild(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return const_cast<SceneObject*>(at);
    }
    // A wrong path yields a text naming it instead of a null dereference, so the failed comparison
    // shows which object or Text was missing.
    static std::string TextOf(const SceneObject* parent, const std::string& path) {
        SceneObject* o = Under(parent, path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<missing " + path + ">";
    }
    // True at any scale above zero, even partway through a change. The checks on the shop compare
    // with exactly 1 or 0 and so need the movement to have ended.
    static bool Shown(const App::Component::Booster::PurchaseBooster* p) {
        return p->Object()->LocalScale().x > 0;
    }
    SceneObject* Shop() const { return section.shopWindow->Object(); }
    // Counts over the whole log, not since the last call, so the tests compare running totals.
    int Logged(const std::string& name) {
        int n = 0;
        for (const auto& e : runner.engine().Get<engine::Analytics>().Events()) n += e.name == name;
        return n;
    }

    // Declared first and therefore destroyed last: the engine outlives the section, which holds
    // pointers to objects living in it.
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
        // Freeze is Row1, help Row2 and x2 Row3; the other tests tap rows by these numbers, so
        // changing the order means changing them too.
        const std::string row = "Row" + std::to_string(++rows);
        EXPECT_EQ(Under(Shop(), row + "/Picture")->GetComponent<engine::Image>()->sprite,
                  std::string("Sprites/Item/booster_") + key);
        EXPECT_EQ(TextOf(Shop(), row + "/Single/Face/Count"), "×1");
        EXPECT_EQ(TextOf(Shop(), row + "/Single/Face/Price"), std::to_string(booster->oneCost));
        EXPECT_EQ(TextOf(Shop(), row + "/Pack/Face/Count"), "×" + std::to_string(booster->packCount));
        EXPECT_EQ(TextOf(Shop(), row + "/Pack/Face/Price"), std::to_string(booster->packCost));
    }
}

// What the player owns, in the shop's rows and in the pop-up; what the
// rubies do not cover, marked; a purchase seen (the stock counting up to the
// new number) and heard.
TEST_F(ShopSectionTest, TheShopShowsTheStockMarksWhatCannotBePaidAndCountsAPurchaseUp) {
    // Builds the expected text from the localized pattern, so the check does not depend on the
    // wording. The pattern must contain "{0}": without it, replace would get npos as its position
    // and throw.
    auto owned = [](int n) {
        std::string text = engine::Localization::Instance().Get("Localization/shop.owned");
        return text.replace(text.find("{0}"), 3, std::to_string(n));
    };
    auto* music = App::Scenes::Kit::MakeMusicManager()->GetComponent<App::Managers::MusicManager>();
    const auto* help = data->GetBooster("help");
    const int had = data->GetUserBooster("help").count;
    // Adding the difference sets the balance to exactly the price, whatever it was: with a price
    // of 30 and 50 rubies held, it would add -20.
    data->AddRuby(help->oneCost - data->Progress().Ruby());  // one single help, nothing dearer
    section.shop->Open();
    runner.Seconds(0.6f);
    EXPECT_EQ(TextOf(Shop(), "Row2/Owned"), owned(had));
    EXPECT_EQ(TextOf(Shop(), "Row1/Owned"), owned(data->GetUserBooster("freeze").count));
    auto priceColour = [&](const std::string& offer) {
        return Under(Shop(), offer + "/Face/Price")->GetComponent<engine::Text>()->color;
    };
    namespace P = App::Scenes::Kit::Palette;
    struct Case {
        const char* offer;
        bool affordable;
    };
    // These expectations rest on the catalogue: a pack of help and a single x2 must each cost more
    // than a single help, or their prices would not be marked.
    for (const Case& c : {Case{"Row2/Single", true}, Case{"Row2/Pack", false}, Case{"Row3/Single", false}})
        EXPECT_EQ(priceColour(c.offer), c.affordable ? P::AccentInk : P::Red) << c.offer;

    runner.Tap(Under(Shop(), "Row2/Single"));
    runner.Seconds(0.6f);
    ASSERT_TRUE(Shown(section.purchase));
    EXPECT_EQ(TextOf(section.purchase->Object(), "Owned"), owned(had));
    EXPECT_EQ(TextOf(section.purchase->Object(), "Cost/Value"), std::to_string(help->oneCost));
    runner.Tap(Under(section.purchase->Object(), "Buy"));
    // Only two frames pass, so the sound is checked right after the tap and not after the longer
    // wait that the counting needs.
    runner.Frames(2);
    EXPECT_EQ(music->sound->PlayingClip(), "booster") << "the purchase is heard";
    runner.Seconds(1.5f);
    EXPECT_EQ(data->GetUserBooster("help").count, had + 1);
    EXPECT_EQ(TextOf(Shop(), "Row2/Owned"), owned(had + 1)) << "the new stock in the shop";
    EXPECT_EQ(priceColour("Row2/Single"), P::Red) << "nothing is affordable now";

    // Rubies earned meanwhile lift the marks.
    data->AddRuby(help->packCost);
    // The shop stays open here; its marks have to follow the balance without a reopening.
    runner.Frames(1);
    EXPECT_EQ(priceColour("Row2/Pack"), P::AccentInk);
}

TEST_F(ShopSectionTest, APackIsPaidAndReceivedWholeAndTooFewRubiesLeadBackToTheShop) {
    const auto* x2 = data->GetBooster("x2");
    const int owned = data->GetUserBooster("x2").count;
    // The later check for a balance of 0 holds only if the player starts with no rubies, so that
    // this pays for one pack and leaves nothing.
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
    ASSERT_EQ(Shop()->LocalScale().x, 1) << "back in the shop";
    ASSERT_EQ(Logged("open_shop"), 1);

    // Now the rubies are gone: a single booster cannot be paid, and the shop
    // comes back saying why, opened once and counted as the failure's opening.
    runner.Tap(Under(Shop(), "Row1/Single"));
    runner.Seconds(0.6f);
    ASSERT_TRUE(Shown(section.purchase));
    int openings = 0;
    // Subscribed only once the confirmation is up, so its own opening is not counted. The one
    // opening expected below is the shop's return after the failed payment.
    engine::Subscription opening =
        App::Component::Common::ModalWindow::OnOpening.Subscribe([&] { ++openings; });
    runner.Tap(Under(section.purchase->Object(), "Buy"));
    runner.Seconds(0.7f);
    EXPECT_FALSE(Shown(section.purchase));
    EXPECT_EQ(Shop()->LocalScale().x, 1);
    EXPECT_TRUE(Under(Shop(), "NotEnough")->ActiveSelf());
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(Logged("open_shop"), 2);
    EXPECT_EQ(data->GetUserBooster("x2").count, owned + x2->packCount);
}

TEST_F(ShopSectionTest, AStockThatCannotTakeTheOfferIsRefusedAsFullBeforeAnyRubyIsTaken) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto* help = data->GetBooster("help");
    struct Case {
        const char* what;
        int stock;
        bool pack;
        bool sold;
    };
    // The limit is the largest int. With a pack of 3, the second case would start at 2147483645
    // and reach 2147483648, one too many, while the third starts at 2147483644 and ends exactly on
    // the limit.
    const std::vector<Case> cases = {
        {"a single at the limit", kMax, false, false},
        {"a pack one short of fitting", kMax - help->packCount + 1, true, false},
        {"a pack that just fits", kMax - help->packCount, true, true},
        {"a single that just fits", kMax - 1, false, true},
    };
    // Has to cover both sales in the table and the price of each refused offer, so that a refusal
    // can come only from the stock and not from the balance.
    data->AddRuby(1000);
    int failures = 0;
    engine::Subscription failed =
        App::Component::Booster::PurchaseBooster::OnPurchaseFailed.Subscribe([&] { ++failures; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is written through the reference that GetUserBooster returns, which sets the
        // player's stock directly without a purchase.
        data->GetUserBooster("help").count = c.stock;
        auto* purchase = c.pack ? section.packPurchase : section.purchase;
        const int cost = c.pack ? help->packCost : help->oneCost;
        const int rubies = data->Progress().Ruby();
        // Opened directly and not from the shop, so the shop is down from the start and its scale
        // of 0 below shows that the refusal did not bring it up.
        ASSERT_TRUE(purchase->Open("help"));
        runner.Seconds(0.6f);
        SceneObject* full = Under(purchase->Object(), "StockFull");
        ASSERT_NE(full, nullptr);
        // The third case reopens the pack pop-up that the second left refused, so this also checks
        // that opening clears the old notice and brings the description back.
        EXPECT_FALSE(full->ActiveSelf()) << "nothing refused yet";
        EXPECT_TRUE(Under(purchase->Object(), "Description")->ActiveSelf());
        runner.Tap(Under(purchase->Object(), "Buy"));
        runner.Seconds(0.6f);
        if (c.sold) {
            EXPECT_EQ(data->GetUserBooster("help").count, c.stock + purchase->Count());
            EXPECT_EQ(data->Progress().Ruby(), rubies - cost);
            EXPECT_FALSE(Shown(purchase));
        } else {
            EXPECT_EQ(data->GetUserBooster("help").count, c.stock);
            EXPECT_EQ(data->Progress().Ruby(), rubies) << "no ruby taken";
            EXPECT_TRUE(Shown(purchase)) << "the pop-up stays, saying why";
            EXPECT_TRUE(full->ActiveSelf());
            EXPECT_FALSE(Under(purchase->Object(), "Description")->ActiveSelf()) << "in its place";
            EXPECT_EQ(Shop()->LocalScale().x, 0) << "not sent to the shop for rubies";
            // A refused pop-up does not close by itself, unlike one that sold, so it is hidden
            // here to let the next case start with no window up.
            purchase->Object()->GetComponent<App::Component::Common::ModalWindow>()->Hide();
            runner.Seconds(0.6f);
        }
    }
    EXPECT_EQ(failures, 0) << "a full stock is not a failed payment";
}

TEST_F(ShopSectionTest, EveryEndOfAConfirmationFromTheShopLeadsBackToTheShop) {
    const auto* freeze = data->GetBooster("freeze");
    // Pays for one single freeze. Of the four ends only "bought" spends anything, which is why the
    // totals after the loop are a balance of 0, one more freeze and one logged purchase.
    data->AddRuby(freeze->oneCost);
    const int owned = data->GetUserBooster("freeze").count;
    auto* rubyCount = section.rubies->GetComponent<engine::CanvasGroup>();
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"bought", [&] { runner.Tap(Under(section.purchase->Object(), "Buy")); }},
        {"closed", [&] { runner.Tap(Under(section.purchase->Object(), "Close")); }},
        {"backdrop",
         [&] {
             // A point close to the edge of the 540 by 960 screen, outside the pop-up, so the tap
             // reaches the backdrop.
             runner.TapScreen({10, 950});
         }},
        {"Escape", [&] { runner.PressEscape(); }},
    };
    // Opened once, outside the loop: each round starts from the shop that the previous end brought
    // back, so the single open_shop event at the end covers four returns.
    section.shop->Open();
    runner.Seconds(0.6f);
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        runner.Tap(Under(Shop(), "Row1/Single"));
        runner.Seconds(0.6f);
        ASSERT_TRUE(Shown(section.purchase));
        ASSERT_EQ(Shop()->LocalScale().x, 0) << "the shop stepped aside";
        e.end();
        runner.Seconds(0.6f);
        EXPECT_FALSE(Shown(section.purchase));
        EXPECT_EQ(Shop()->LocalScale().x, 1) << "back in the shop";
        EXPECT_FALSE(Under(Shop(), "NotEnough")->ActiveSelf());
        EXPECT_EQ(rubyCount->alpha, 1) << "the ruby count stays over the shop";
        EXPECT_EQ(TextOf(section.rubies, "Value"), std::to_string(data->Progress().Ruby()));
    }
    EXPECT_EQ(data->Progress().Ruby(), 0);
    EXPECT_EQ(data->GetUserBooster("freeze").count, owned + 1);
    EXPECT_EQ(Logged("booster_purchase"), 1);
    EXPECT_EQ(Logged("open_shop"), 1) << "coming back is not another opening";

    // Escape in the shop closes it, and nothing is left up.
    runner.PressEscape();
    runner.Seconds(0.5f);
    EXPECT_EQ(Shop()->LocalScale().x, 0);
    EXPECT_FALSE(App::Component::Common::ModalWindow::AnyOpen());
}

TEST_F(ShopSectionTest, ABoosterOfTheLevelThatRanOutOpensTheSinglePopUpAlone) {
    // Raises the event that the level's booster would raise, so no level has to be built, and the
    // shop is not open beforehand.
    App::Component::Game::Booster::OnActivateFailed("help");
    runner.Seconds(0.6f);
    EXPECT_TRUE(Shown(section.purchase));
    EXPECT_EQ(section.purchase->Offer()->key, "help");
    EXPECT_FALSE(Shown(section.packPurchase));
    // A pop-up that was never opened has no offer, so a null here shows that the event did not
    // reach the pack's pop-up at all, beyond it merely being out of sight.
    EXPECT_EQ(section.packPurchase->Offer(), nullptr);
}

}  // namespace
