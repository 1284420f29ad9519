// The booster purchase pop-up: what it shows for single boosters and packs,
// a key it cannot sell, a paid purchase (down to the last ruby), a purchase
// that cannot be paid (nothing changes, the shop opens instead), a pop-up
// that stays open for another purchase, and in a level the whole path from a
// tap on a booster with none left to that booster running.
//
// Prices and pack sizes are those of the shipped catalogue
// (assets/boosters.json), read back from the data store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/ShopWindow.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

using namespace engine;
using App::Component::Booster::PurchaseBooster;
using App::Component::Common::Fader;
using App::Component::Common::ModalWindow;
using App::Component::Game::Booster;
using App::Component::Game::Boosters;
using App::Component::Shop::ShopWindow;
using App::Entity::Level;
using App::Managers::DataManager;
using App::Managers::EventManager;
using App::Managers::GameManager;

namespace {

// With both anchors on the parent's centre the size delta is the full size, whatever the parent
// measures. A null parent is allowed: the booster buttons of the level tests are made that way.
SceneObject* Element(const char* name, SceneObject* parent, Vec2 size) {
    auto* o = SceneObject::Create(name, parent);
    auto& rt = o->EnsureRect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = size;
    return o;
}

// One report of OnBoosterPurchased: the key, how many were bought, and the stock after it. The
// defaulted comparison lets a test compare the whole list, so a missing, extra or reordered report
// fails it.
struct Purchased {
    std::string key;
    int count, all;
    bool operator==(const Purchased&) const = default;
};

// SetUp builds one run; tests that loop over cases call Fresh again for each, so that rubies,
// stock and logged events of one case do not reach the next. The raw pointers belong to the
// current run and are set anew with it.
class PurchaseBoosterTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        // The callbacks write into this fixture, so they are let go before the engine they listen
        // to. Left in place, the old ones would stand beside those of the next Fresh and each
        // event could be counted twice.
        heard.clear();
        runner.reset();
    }

    // A new run with an empty store: a scene with the purchase pop-up and
    // the shop over one backdrop.
    void Fresh() {
        // Needed before the assignment below: make_unique builds the new runner before the old one
        // is released, so two engines would otherwise exist at once. On the first call there is
        // nothing to drop.
        TearDown();
        runner = std::make_unique<HeadlessRunner>();
        runner->engine().Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        Localization::Instance().SetLanguage(Language::English);
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner->Frames(1); }).IsActive());
        data = &DataManager::Instance();

        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        popups = Element("popups", canvas, {1080, 1920});
        // Made before the two windows, so it comes first among its siblings and lies beneath them.
        auto* backdrop = Element("backdrop", popups, {1080, 1920});
        backdrop->AddComponent<Image>();
        backdrop->AddComponent<engine::Button>();
        fader = backdrop->AddComponent<Fader>();

        auto* popup = Element("purchase", popups, {800, 900});
        auto* window = popup->AddComponent<ModalWindow>();
        window->fader = fader;
        purchase = popup->AddComponent<PurchaseBooster>();
        purchase->titleText = Label(popup, "title")->Object()->AddComponent<LocalizedText>();
        purchase->descriptionText = Label(popup, "description")->Object()->AddComponent<LocalizedText>();
        purchase->packCountText = Label(popup, "pack");
        purchase->costCountText = Label(popup, "cost");
        purchase->boosterImage = Element("picture", popup, {300, 300})->AddComponent<Image>();
        // The tests compare the shown picture with these exact paths, so a change here has to be
        // made in their expectations too.
        purchase->helpSprite = "Sprites/Item/booster_help";
        purchase->freezeSprite = "Sprites/Item/booster_freeze";
        purchase->x2Sprite = "Sprites/Item/booster_x2";
        // The usual case here; the test of the pop-up that stays open turns it off after SetUp.
        purchase->hideAfterPurchase = true;

        auto* shopObject = Element("shop", popups, {1000, 1400});
        shopObject->AddComponent<ModalWindow>()->fader = fader;
        shop = shopObject->AddComponent<ShopWindow>();

        heard.push_back(
            PurchaseBooster::OnBoosterPurchased.Subscribe([this](const std::string& key, int count, int all) {
                purchased.push_back({key, count, all});
            }));
        heard.push_back(PurchaseBooster::OnPurchaseFailed.Subscribe([this] { ++failures; }));
        heard.push_back(DataManager::OnRubyChanged.Subscribe(
            [this](int count, int all) { rubyChanges.emplace_back(count, all); }));
        // These records are members of the fixture and outlive the runner, so a second Fresh in
        // one test would still hold the reports of the run before.
        purchased.clear();
        rubyChanges.clear();
        failures = 0;
        runner->Frames(1);
    }
    static Text* Label(SceneObject* parent, const char* name) {
        return Element(name, parent, {600, 100})->AddComponent<Text>();
    }

    // Reaches n by way of the difference: from 0 to 500 it adds 500, from 30 to 10 it removes 20,
    // and at n already it calls neither. Tests that check rubyChanges clear the list after this
    // call, so that only the purchase's own change is left in it.
    void SetRubies(int n) {
        int change = n - Rubies();
        if (change > 0) data->AddRuby(change);
        if (change < 0) data->RemoveRuby(-change);
    }
    int Rubies() const { return data->Progress().Ruby(); }
    int Stock(const std::string& key) const { return data->GetUserBooster(key).count; }
    // The result of the lookup is dereferenced at once, so the key must be one that the catalogue
    // holds.
    const App::Entity::Booster& Catalogue(const std::string& key) const { return *data->GetBooster(key); }
    // Reads x alone, as the tests tell a window's state by it: 0 is closed, 1 is fully open, and
    // values between belong to the animation.
    float Scale(const Component* c) const { return c->Object()->LocalScale().x; }
    // Gives each event as its name, followed by a colon and the booster's key if it carries one:
    // "booster_purchase:help", but plain "open_shop". Comparing the whole list checks the order
    // and also that nothing else was logged.
    std::vector<std::string> Logged() const {
        std::vector<std::string> names;
        for (const auto& e : runner->engine().Get<Analytics>().Events())
            names.push_back(e.name + (e.params.contains("booster_key")
                                          ? ":" + e.params["booster_key"].get<std::string>()
                                          : std::string()));
        return names;
    }

    std::unique_ptr<HeadlessRunner> runner;
    std::vector<engine::Subscription> heard;
    DataManager* data = nullptr;
    SceneObject *canvas = nullptr, *popups = nullptr;
    Fader* fader = nullptr;
    PurchaseBooster* purchase = nullptr;
    ShopWindow* shop = nullptr;
    std::vector<Purchased> purchased;
    // Amount and total afterwards. A spend is reported as a positive amount: paying the exact
    // price gives {price, 0}.
    std::vector<std::pair<int, int>> rubyChanges;
    int failures = 0;
};

TEST_F(PurchaseBoosterTest, ThePopUpShowsTheBoosterItsQuantityAndItsPrice) {
    struct Case {
        std::string key;
        bool isPack;
        std::string name, sprite;
    };
    const Case cases[] = {
        {"freeze", false, "Freeze", "Sprites/Item/booster_freeze"},
        {"help", false, "Help", "Sprites/Item/booster_help"},
        {"x2", false, "Double score", "Sprites/Item/booster_x2"},
        {"freeze", true, "Freeze", "Sprites/Item/booster_freeze"},
        {"x2", true, "Double score", "Sprites/Item/booster_x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (c.isPack ? " pack" : " single"));
        Fresh();
        // Chosen before Open, because the labels are read straight after it and must already show
        // the price and quantity of the right kind.
        purchase->isPack = c.isPack;
        const auto& booster = Catalogue(c.key);
        // With a pack of one, Count would be 1 for a pack and a single alike, and the checks below
        // could not tell them apart.
        ASSERT_GE(booster.packCount, 2);
        ASSERT_TRUE(purchase->Open(c.key));
        EXPECT_EQ(purchase->Cost(), c.isPack ? booster.packCost : booster.oneCost);
        EXPECT_EQ(purchase->Count(), c.isPack ? booster.packCount : 1);
        EXPECT_EQ(purchase->costCountText->GetText(), std::to_string(purchase->Cost()));
        // A pack of 3 would read "X3"; a single leaves the label empty instead of showing "X1".
        EXPECT_EQ(purchase->packCountText->GetText(),
                  c.isPack ? "X" + std::to_string(booster.packCount) : "");
        EXPECT_EQ(purchase->boosterImage->sprite, c.sprite);
        EXPECT_EQ(purchase->titleText->Rendered(), c.name);
        EXPECT_EQ(purchase->descriptionText->Rendered(), booster.localizedDescription->GetLocalizedString());
        // Two empty strings would pass the comparison above, so the text must also be there.
        EXPECT_FALSE(purchase->descriptionText->Rendered().empty());
        // Time for the opening to finish; the scale is then compared with exactly 1.
        runner->Seconds(0.6f);
        EXPECT_EQ(Scale(purchase), 1);
    }
}

TEST_F(PurchaseBoosterTest, AKeyThatIsNotABoosterLeavesThePopUpClosedAndUnchanged) {
    ASSERT_TRUE(purchase->Open("help"));
    runner->Seconds(0.6f);
    // Shrunk by hand, not closed through the window, so that the offer of "help" stands and any
    // opening in the loop would show as a scale above 0.
    purchase->Object()->SetLocalScale(Vec3::Zero());
    for (const char* key : {"turn", "", "x3"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(purchase->Open(key));
        // An opening takes time to show, so the scale is checked only after the wait that a real
        // one would need.
        runner->Seconds(0.6f);
        EXPECT_EQ(Scale(purchase), 0);
        EXPECT_EQ(purchase->Offer()->key, "help");
        EXPECT_EQ(purchase->boosterImage->sprite, "Sprites/Item/booster_help");
    }
}

TEST_F(PurchaseBoosterTest, APaidPurchaseTakesTheRubiesAndAddsTheBoosters) {
    for (bool isPack : {false, true}) {
        SCOPED_TRACE(isPack ? "pack" : "single");
        Fresh();
        purchase->isPack = isPack;
        // Read first, since the new store's stock is not assumed to be zero; the checks below
        // count from it.
        const int stock = Stock("help");
        ASSERT_TRUE(purchase->Open("help"));
        SetRubies(purchase->Cost());  // exactly enough
        rubyChanges.clear();
        runner->Seconds(0.6f);
        purchase->Purchase();
        EXPECT_EQ(Rubies(), 0);
        // A single adds 1 and a pack adds its whole count, while the price was taken once.
        EXPECT_EQ(Stock("help"), stock + purchase->Count());
        EXPECT_EQ(purchased,
                  (std::vector<Purchased>{{"help", purchase->Count(), stock + purchase->Count()}}));
        EXPECT_EQ(rubyChanges, (std::vector<std::pair<int, int>>{{purchase->Cost(), 0}}));
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(Logged(), std::vector<std::string>{"booster_purchase:help"});
        runner->Seconds(0.4f);
        EXPECT_EQ(Scale(purchase), 0);  // closed after the purchase
        EXPECT_EQ(Scale(shop), 0);
    }
}

TEST_F(PurchaseBoosterTest, WithTooFewRubiesNothingChangesAndTheShopOpensInstead) {
    // The list is built once, from the run that SetUp made, before the loop replaces that run; it
    // holds plain numbers, so they stay valid. The second is the closest miss: at a price of 30 it
    // is 29.
    for (int rubies : {0, Catalogue("x2").oneCost - 1}) {
        SCOPED_TRACE(rubies);
        Fresh();
        SetRubies(rubies);
        rubyChanges.clear();
        const int stock = Stock("x2");
        ASSERT_TRUE(purchase->Open("x2"));
        runner->Seconds(0.6f);
        purchase->Purchase();
        EXPECT_EQ(Rubies(), rubies);
        EXPECT_EQ(Stock("x2"), stock);
        EXPECT_TRUE(purchased.empty());
        EXPECT_TRUE(rubyChanges.empty());
        EXPECT_EQ(failures, 1);
        // The confirmation is logged even though it could not be paid, and it comes before the
        // shop's own event.
        EXPECT_EQ(Logged(), (std::vector<std::string>{"booster_purchase:x2", "open_shop"}));
        // The pop-up shrinks away and the shop grows in its place.
        runner->Seconds(0.6f);
        EXPECT_EQ(Scale(purchase), 0);
        EXPECT_EQ(Scale(shop), 1);
    }
}

TEST_F(PurchaseBoosterTest, APopUpThatStaysOpenSellsAgainOnEveryConfirmation) {
    purchase->hideAfterPurchase = false;
    const int stock = Stock("freeze");
    const int cost = Catalogue("freeze").oneCost;
    // Enough for two with 1 left over: at a price of 30, 61 goes to 31 and then to 1. The third
    // confirmation then falls short, provided the price is above 1.
    SetRubies(2 * cost + 1);
    ASSERT_TRUE(purchase->Open("freeze"));
    runner->Seconds(0.6f);
    purchase->Purchase();
    runner->Seconds(0.4f);
    EXPECT_EQ(Scale(purchase), 1);
    // Confirmed again without another Open: the offer outlasts a purchase.
    purchase->Purchase();
    EXPECT_EQ(Rubies(), 1);
    EXPECT_EQ(Stock("freeze"), stock + 2);
    EXPECT_EQ(purchased, (std::vector<Purchased>{{"freeze", 1, stock + 1}, {"freeze", 1, stock + 2}}));
    // The third one cannot be paid.
    purchase->Purchase();
    EXPECT_EQ(Rubies(), 1);
    EXPECT_EQ(Stock("freeze"), stock + 2);
    EXPECT_EQ(failures, 1);
    runner->Seconds(0.6f);
    // hideAfterPurchase governs paid purchases only; a failed one closes the pop-up even with it
    // off.
    EXPECT_EQ(Scale(purchase), 0);
    EXPECT_EQ(Scale(shop), 1);
}

TEST_F(PurchaseBoosterTest, AConfirmationBeforeAnyOfferBuysNothing) {
    // Plenty of rubies, so that the missing offer is the only reason for nothing being bought. It
    // does not count as a failed purchase either, as the last check shows.
    SetRubies(500);
    purchase->Purchase();
    EXPECT_EQ(Rubies(), 500);
    EXPECT_TRUE(purchased.empty());
    EXPECT_EQ(failures, 0);
}

// In a level: a booster with none left asks for the pop-up, and the booster
// bought there runs at once.
class PurchaseInLevelTest : public PurchaseBoosterTest {
  protected:
    void SetUp() override {
        PurchaseBoosterTest::SetUp();
        BuildLevel();
    }
    // The panel with its templates, the manager's link to it and the empty stock are all in place
    // before the level is announced, since the level's boosters come from that announcement.
    void BuildLevel() {
        manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->SetEnabled(false);  // the test plays the level sequence's part
        auto* panelObject = Element("boosters", canvas, {1000, 300});
        panelObject->SetSiblingIndex(0);  // under the pop-ups
        panelObject->SetLocalPosition({0, -700, 0});
        panel = panelObject->AddComponent<Boosters>();
        panel->x2Template = [] { return Button(Booster::TypeList::X2, {-220, 0}); };
        panel->helpTemplate = [] { return Button(Booster::TypeList::Help, {220, 0}); };
        manager->boosters = panel;
        // An empty stock is what makes a tap ask for the pop-up instead of running the booster.
        data->GetUserBooster("x2").count = 0;
        Level level;
        level.key = "4";
        // Flags joined with a bitwise or; these two match the two templates given to the panel
        // above.
        level.booster = Level::X2 | Level::Help;
        GameManager::OnSetLevel(level);
        runner->Frames(1);
        manager->NextTurn();  // play runs
    }
    static SceneObject* Button(Booster::TypeList type, Vec2 at) {
        auto* o = Element("booster", nullptr, {160, 160});
        o->AddComponent<Image>();
        // Inside this class the plain name Button means the static function, so the component
        // needs its namespace.
        auto* button = o->AddComponent<engine::Button>();
        auto* booster = o->AddComponent<Booster>();
        booster->type = type;
        // The captured pointer stays good as long as the click can happen: booster and button sit
        // on the same object.
        button->onClick.Add([booster] { booster->Activate(); });
        o->SetLocalPosition({at.x, at.y, 0});
        return o;
    }

    GameManager* manager = nullptr;
    Boosters* panel = nullptr;
};

TEST_F(PurchaseInLevelTest, ABoosterBoughtAfterATapOnAnEmptyStockRunsAtOnce) {
    const int cost = Catalogue("x2").oneCost;
    SetRubies(cost + 5);
    runner->Tap(panel->GetBoosterByKey("x2")->Object());
    // Must stop the test on failure, as the next line reads through the pointer.
    ASSERT_NE(purchase->Offer(), nullptr);
    EXPECT_EQ(purchase->Offer()->key, "x2");
    runner->Seconds(0.6f);
    EXPECT_EQ(Scale(purchase), 1);
    // Asking for the booster and opening the pop-up do not start it; only the paid purchase below
    // does.
    EXPECT_FALSE(panel->IsActiveX2());

    purchase->Purchase();
    EXPECT_TRUE(panel->IsActiveX2());
    EXPECT_EQ(Stock("x2"), 0);  // bought one and spent it
    EXPECT_EQ(Rubies(), 5);
    // The purchase is logged before the use it leads to, though both come from one confirmation.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"booster_purchase:x2", "booster_use:x2"}));
    // The next success is doubled.
    manager->Success(true);
    EXPECT_TRUE(manager->IsX2());
}

TEST_F(PurchaseInLevelTest, ABoosterThatCannotBePaidStaysOffAndTheShopOpens) {
    SetRubies(0);
    runner->Tap(panel->GetBoosterByKey("x2")->Object());
    runner->Seconds(0.6f);
    purchase->Purchase();
    EXPECT_FALSE(panel->IsActiveX2());
    EXPECT_EQ(Stock("x2"), 0);
    runner->Seconds(0.6f);
    EXPECT_EQ(Scale(purchase), 0);
    EXPECT_EQ(Scale(shop), 1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"booster_purchase:x2", "open_shop"}));
}

TEST_F(PurchaseInLevelTest, ABoosterBoughtWhilePlayIsHeldIsKeptInStock) {
    // Bought while a pair resolves: the booster cannot start now and stays
    // in the stock for a later tap.
    SetRubies(100);
    // The request is made while play still runs; play is held only afterwards, with the pop-up
    // already open.
    runner->Tap(panel->GetBoosterByKey("x2")->Object());
    runner->Seconds(0.6f);
    manager->Success(true);
    purchase->Purchase();
    EXPECT_FALSE(panel->IsActiveX2());
    EXPECT_EQ(Stock("x2"), 1);
    // Ends the hold that Success began, so the booster can start again.
    manager->NextTurn();
    // Calls what the button's click calls. With 1 in stock it runs at once and the stock goes back
    // to 0, with no new purchase.
    panel->GetBoosterByKey("x2")->Activate();
    EXPECT_TRUE(panel->IsActiveX2());
    EXPECT_EQ(Stock("x2"), 0);
}

}  // namespace
