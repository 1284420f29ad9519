// The in-level booster panel on a small hand-built level screen: which
// buttons a level shows and where, activation from the stock (refused unless
// play runs), the per-turn countdown with its overlay, the double score
// through the game manager's bookkeeping, the stock badge, the purchase
// request on an empty stock, and won boosters flying to their buttons.
//
// The game manager is real but kept disabled, so it never runs its start
// procedure: the test plays the board's part by calling Success, NextTurn and
// Fail as the board does. The booster numbers are those of the shipped
// catalogue (assets/boosters.json), read back from the data store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/testing/TestSeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Fly.h"
#include "game/component/common/Pool.h"
#include "game/component/game/GameField.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "tests/game/AnalyticsStart.h"

using namespace engine;
using App::Component::Common::Fly;
using App::Component::Common::Pool;
using App::Component::Game::Booster;
using App::Component::Game::Boosters;
using App::Component::Game::GameField;
using App::Entity::Level;
using App::Managers::DataManager;
using App::Managers::EventManager;
using App::Managers::GameManager;

namespace {

using Keys = std::vector<std::string>;

SceneObject* Element(const char* name, SceneObject* parent, Vec2 size) {
    auto* o = SceneObject::Create(name, parent);
    auto& rt = o->EnsureRect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = size;
    return o;
}

class BoosterPanelTest : public ::testing::Test {
  protected:
    explicit BoosterPanelTest(unsigned long long seed = 7) : _seed(seed) {}

    void SetUp() override { Fresh(); }

    // A new run with an empty store and a new level screen.
    void Fresh() {
        failed.clear();
        announced.clear();
        runner.reset();
        runner = std::make_unique<HeadlessRunner>(HeadlessRunner::Options{.seed = _seed++});
        runner->engine().Get<UiSystem>().screenSizeOverride = Vec2{1080, 1920};
        // Events count only once the analytics logger is active.
        ASSERT_TRUE(App::Testing::StartAnalytics([this] { runner->Frames(1); }).IsActive());
        data = &DataManager::Instance();

        auto* camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->SetLocalPosition({0, 0, -10});
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        effects = Element("effects", canvas, {1080, 1920});
        effects->SetTag("CanvasEffect");

        manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->SetEnabled(false);  // the test plays the level sequence's part

        panelObject = Element("panel", canvas, {1000, 300});
        panelObject->SetLocalPosition({0, -700, 0});
        first = Element("first", panelObject, {10, 10});
        first->SetLocalPosition({-220, 0, 0});
        second = Element("second", panelObject, {10, 10});
        second->SetLocalPosition({220, 0, 0});
        panel = panelObject->AddComponent<Boosters>();
        panel->firstPosition = first;
        panel->secondPosition = second;
        panel->freezeTemplate = [this] { return MakeButton(Booster::TypeList::Freeze); };
        panel->helpTemplate = [this] { return MakeButton(Booster::TypeList::Help); };
        panel->x2Template = [this] { return MakeButton(Booster::TypeList::X2); };
        panel->freezePool = MakePool("freeze");
        panel->helpPool = MakePool("help");
        panel->x2Pool = MakePool("x2");
        manager->boosters = panel;

        failedHeard =
            Booster::OnActivateFailed.Subscribe([this](const std::string& key) { failed.push_back(key); });
        availableHeard = Boosters::OnAvailable.Subscribe(
            [this](const std::vector<std::string>& keys) { announced.push_back(keys); });
    }
    void TearDown() override {
        failedHeard.Reset();
        availableHeard.Reset();
        runner.reset();
    }

    // A booster button as the level scene makes it: the button with its
    // overlay, and a badge holding the count.
    SceneObject* MakeButton(Booster::TypeList type) {
        auto* o = Element("booster", nullptr, {160, 160});
        o->AddComponent<Image>();
        auto* button = o->AddComponent<Button>();
        auto* booster = o->AddComponent<Booster>();
        booster->type = type;
        auto* overlay = Element("overlay", o, {160, 160});
        auto* image = overlay->AddComponent<Image>();
        image->fillMethod = FillMethod::Radial360;
        image->raycastTarget = false;
        booster->disableImage = image;
        auto* badge = Element("badge", o, {60, 60});
        auto* count = Element("count", badge, {60, 60});
        booster->counter = badge;
        booster->countText = count->AddComponent<Text>();
        button->onClick.Add([booster] { booster->Activate(); });
        return o;
    }
    Pool* MakePool(const char* name) {
        auto* pool = SceneObject::Create(name, panelObject)->AddComponent<Pool>();
        pool->Generate(
            [] {
                auto* icon = Element("icon", nullptr, {100, 100});
                icon->AddComponent<Image>();
                icon->AddComponent<Fly>();
                return icon;
            },
            1);
        return pool;
    }

    // Builds the panel for a level with these booster flags, as the game
    // manager's preparation does, and lets the buttons start.
    void Build(int flags) {
        Level level;
        level.key = "1";
        level.booster = flags;
        manager->level = level;
        GameManager::OnSetLevel(level);
        runner->Frames(1);
    }
    Keys OnPanel() const {
        Keys keys;
        for (const auto& button : panel->Buttons()) keys.push_back(button->GetComponent<Booster>()->Key());
        return keys;
    }
    Booster* Of(const std::string& key) const { return panel->GetBoosterByKey(key); }
    int Stock(const std::string& key) const { return data->GetUserBooster(key).count; }
    int Uses(const std::string& key) const { return data->GetBooster(key)->numberOfUses; }
    float Overlay(const std::string& key) const { return Of(key)->disableImage->FillAmount(); }
    bool Tappable(const std::string& key) const {
        return Of(key)->Object()->GetComponent<engine::Button>()->interactable;
    }
    std::string Badge(const std::string& key) const {
        return Of(key)->counter->ActiveSelf() ? Of(key)->countText->GetText() : "hidden";
    }
    // One success resolved on the board: Success, then NextTurn once refilled.
    void Success() {
        manager->Success(true);
        manager->NextTurn();
    }
    void Play() { manager->NextTurn(); }  // status Start
    int Logged(const char* event) const {
        int n = 0;
        for (const auto& e : runner->engine().Get<Analytics>().Events())
            if (e.name == event) ++n;
        return n;
    }

    unsigned long long _seed;
    std::unique_ptr<HeadlessRunner> runner;
    DataManager* data = nullptr;
    SceneObject *canvas = nullptr, *effects = nullptr, *panelObject = nullptr, *first = nullptr,
                *second = nullptr;
    GameManager* manager = nullptr;
    Boosters* panel = nullptr;
    engine::Subscription failedHeard, availableHeard;
    std::vector<std::string> failed;
    std::vector<Keys> announced;
};

TEST_F(BoosterPanelTest, TheLevelsAllowanceAndThePlayersChoiceDecideTheButtonsAndTheirPlaces) {
    struct Case {
        int flags;
        std::map<std::string, int> selected;  // store keys set before the level
        Keys expected;
    };
    const Case cases[] = {
        {Level::Freeze | Level::X2, {}, {"x2", "freeze"}},  // two allowed: shown without any choice
        {Level::Help, {}, {"help"}},
        {Level::Help | Level::Freeze, {{"select_freeze", 0}}, {"help", "freeze"}},
        {Level::Help | Level::X2, {{"select_help", 1}}, {"x2", "help"}},
        // All three allowed: only the selected ones, in the order x2, help, freeze.
        {Level::Help | Level::Freeze | Level::X2, {{"select_help", 1}}, {"help"}},
        {Level::Help | Level::Freeze | Level::X2, {{"select_freeze", 1}, {"select_x2", 1}}, {"x2", "freeze"}},
        {Level::Help | Level::Freeze | Level::X2, {{"select_help", 2}, {"select_x2", 1}}, {"x2"}},  // 1 only
        {Level::Help | Level::Freeze | Level::X2, {}, {}},  // missing keys count as 0 here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + ", " + std::to_string(c.selected.size()) + " keys");
        Fresh();
        for (const auto& [key, value] : c.selected) runner->Store().SetInt(key, value);
        Build(c.flags);
        EXPECT_EQ(panel->Available(), c.expected);
        EXPECT_EQ(OnPanel(), c.expected);
        EXPECT_EQ(announced, std::vector<Keys>{c.expected});  // once, with the panel's keys
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SceneObject* button = panel->Buttons()[i].Get();
            EXPECT_EQ(button->Parent(), panelObject);
            EXPECT_EQ(button->LocalPosition(), (i == 0 ? first : second)->LocalPosition());
        }
        for (const std::string key : {"freeze", "help", "x2"}) {
            bool shown = std::count(c.expected.begin(), c.expected.end(), key) > 0;
            EXPECT_EQ(Of(key) != nullptr, shown) << key;
        }
    }
}

TEST_F(BoosterPanelTest, ALevelWithoutBoostersRemovesThePanelWithoutAnnouncingIt) {
    for (int flags : {0, 8}) {  // 8: no booster's bit
        SCOPED_TRACE(flags);
        Fresh();
        Ref<SceneObject> panelRef = panelObject;
        Build(flags);
        EXPECT_FALSE(panelRef);
        EXPECT_TRUE(announced.empty());
        EXPECT_FALSE(manager->boosters);
        // The game manager goes on without it.
        Play();
        Success();
        manager->Fail();
        EXPECT_FALSE(manager->IsX2());
    }
}

TEST_F(BoosterPanelTest, ActivationIsRefusedUnlessPlayRuns) {
    runner->Store().SetInt("select_x2", 1);
    Build(Level::Help | Level::X2);
    const int stock = Stock("help");
    ASSERT_GT(stock, 0);
    struct Case {
        const char* status;
        std::function<void()> enter;
    };
    const Case refused[] = {
        {"before play", [] {}},
        {"a pair resolving", [this] { manager->Success(true); }},
        {"a tutorial", [this] { manager->StartTutorial(); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.status);
        c.enter();
        runner->Tap(Of("help")->Object());
        Of("help")->Activate();
        EXPECT_FALSE(panel->IsActiveHelp());
        EXPECT_EQ(Stock("help"), stock);
        EXPECT_TRUE(failed.empty());
        EXPECT_EQ(Logged("booster_use"), 0);
        manager->StopTutorial();  // status Start and the clock running, for the next case
        manager->Success(true);   // and back to a status other than Start
    }

    Play();
    runner->Tap(Of("help")->Object());
    EXPECT_TRUE(panel->IsActiveHelp());
    EXPECT_FALSE(panel->IsActiveX2());
    EXPECT_EQ(Stock("help"), stock - 1);
    EXPECT_EQ(Badge("help"), std::to_string(stock - 1));
    EXPECT_EQ(Logged("booster_use"), 1);
    auto events = runner->engine().Get<Analytics>().Events();
    EXPECT_EQ(events.back().params["booster_key"], "help");
    // Active: the button no longer takes taps, and nothing more is spent.
    EXPECT_FALSE(Tappable("help"));
    runner->Tap(Of("help")->Object());
    EXPECT_EQ(Stock("help"), stock - 1);
}

TEST_F(BoosterPanelTest, EachTurnUsesOneStepAndTheOverlayShrinksToEmpty) {
    for (const std::string key : {"help", "freeze"}) {
        SCOPED_TRACE(key);
        Fresh();
        runner->Store().SetInt("select_freeze", 1);
        runner->Store().SetInt("select_help", 1);
        Build(Level::Help | Level::Freeze | Level::X2);
        ASSERT_NE(Of(key), nullptr);
        Play();
        EXPECT_EQ(Overlay(key), 0);
        Of(key)->Activate();
        const int n = Uses(key);
        ASSERT_GE(n, 2);
        // Successes and wrong picks alike count as turns.
        for (int turn = 0; turn < n; ++turn) {
            EXPECT_FLOAT_EQ(Overlay(key), static_cast<float>(n - turn) / static_cast<float>(n)) << turn;
            EXPECT_TRUE(Of(key)->IsActive());
            EXPECT_FALSE(Tappable(key));
            if (turn % 2 == 0)
                Success();
            else
                manager->Fail();
        }
        EXPECT_EQ(Overlay(key), 0);
        EXPECT_FALSE(Of(key)->IsActive());
        EXPECT_TRUE(Tappable(key));
        // An inactive button stays at 0 however many turns pass.
        Success();
        EXPECT_EQ(Of(key)->Step(), 0);
        EXPECT_EQ(Overlay(key), 0);
    }
}

TEST_F(BoosterPanelTest, DoubleScoreCoversTheSuccessesOfItsTurnsIncludingTheLastOne) {
    Build(Level::X2 | Level::Help);
    Play();
    ASSERT_EQ(Uses("x2"), 3);
    Of("x2")->Activate();
    // success, wrong pick, success (the last step), success
    manager->Success(true);
    EXPECT_TRUE(manager->IsX2());
    manager->NextTurn();
    manager->Fail();
    EXPECT_TRUE(panel->IsActiveX2());
    manager->Success(true);
    EXPECT_TRUE(manager->IsX2());  // read before this success counts the last step
    manager->NextTurn();
    EXPECT_FALSE(panel->IsActiveX2());
    manager->Success(true);
    EXPECT_FALSE(manager->IsX2());
}

TEST_F(BoosterPanelTest, AnEmptyStockAsksForAPurchaseAndSpendsNothing) {
    data->GetUserBooster("x2").count = 0;
    Build(Level::X2 | Level::Freeze);
    EXPECT_EQ(Badge("x2"), "hidden");
    EXPECT_EQ(Badge("freeze"), std::to_string(Stock("freeze")));
    Play();
    runner->Tap(Of("x2")->Object());
    EXPECT_EQ(failed, Keys{"x2"});
    EXPECT_FALSE(panel->IsActiveX2());
    EXPECT_TRUE(Tappable("x2"));
    EXPECT_EQ(Stock("x2"), 0);
    EXPECT_EQ(Logged("booster_use"), 0);
}

TEST_F(BoosterPanelTest, WonBoostersFlyFromTheTileToTheirButtonAndEachAddsOneWhenItLands) {
    data->GetUserBooster("help").count = 0;
    Build(Level::Help | Level::Freeze);
    const int freeze = Stock("freeze");
    const Vec2 tile{1.5f, 2.0f};
    GameField::OnStepBonus("help", tile);
    GameField::OnStepBonus("help", tile);
    GameField::OnStepBonus("freeze", tile);
    GameField::OnStepBonus("turn", tile);  // not a booster: ignored
    GameField::OnStepBonus("time", tile);
    runner->Frames(1);

    // Three icons in flight on the effects canvas, started at the tile.
    ASSERT_EQ(effects->ChildCount(), 3);
    Canvas* c = Canvas::Of(effects);
    for (auto* icon : effects->Children()) EXPECT_NEAR(c->ElementWorldPosition(icon).x, tile.x, 0.5f);
    EXPECT_EQ(Stock("help"), 0);
    EXPECT_EQ(Badge("help"), "hidden");

    runner->Seconds(1.0f);
    EXPECT_EQ(Stock("help"), 2);
    EXPECT_EQ(Badge("help"), "2");
    EXPECT_EQ(Stock("freeze"), freeze + 1);
    EXPECT_EQ(effects->ChildCount(), 0);  // back in their pools
    EXPECT_EQ(panel->helpPool->Size(), 2);
    EXPECT_EQ(panel->freezePool->Size(), 1);

    // One for a booster that is not on the panel is not lost either.
    const int x2 = Stock("x2");
    GameField::OnStepBonus("x2", tile);
    runner->Seconds(1.0f);
    EXPECT_EQ(Stock("x2"), x2 + 1);
}

TEST_F(BoosterPanelTest, AKeyOutsideTheThreeIsNotABooster) {
    Build(Level::Help);
    EXPECT_THROW(panel->GetBoosterByKey("turn"), std::runtime_error);
    EXPECT_THROW(Booster::GetBoosterKey(static_cast<Booster::TypeList>(3)), std::runtime_error);
    EXPECT_EQ(panel->GetBoosterByKey("x2"), nullptr);  // a booster, just not on this panel
}

// All three allowed and selected: two of them at random, in random order.
class BoosterPanelRandomTest : public BoosterPanelTest {
  protected:
    static unsigned long long Seed() {
        static const unsigned long long seed = engine::TestSeed("booster panel");
        return seed;
    }
    BoosterPanelRandomTest() : BoosterPanelTest(Seed()) {}
};

TEST_F(BoosterPanelRandomTest, AllThreeSelectedShowTwoOfThemChosenAtRandom) {
    std::set<std::string> seen;
    std::set<Keys> orders;
    for (int run = 0; run < 40; ++run) {
        Fresh();
        for (const char* key : {"select_freeze", "select_help", "select_x2"}) runner->Store().SetInt(key, 1);
        Build(Level::Help | Level::Freeze | Level::X2);
        Keys keys = OnPanel();
        ASSERT_EQ(keys.size(), 2u);
        ASSERT_NE(keys[0], keys[1]);
        EXPECT_EQ(announced, std::vector<Keys>{keys});
        for (const auto& key : keys) {
            seen.insert(key);
            EXPECT_NE(Of(key), nullptr);
        }
        orders.insert(keys);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(orders.size(), 3u);  // of six possible orders
}

}  // namespace
