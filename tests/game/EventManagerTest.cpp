// The analytics dispatcher: one manager per run, events dropped until the
// client reports itself available, and dropped for the whole run when it
// does not. Frames run on the virtual clock, where the client's check keeps
// to the engine's frames: the start-up ends at the same frame in every run.
#include <gtest/gtest.h>

#include <optional>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/AnalyticsLogger.h"
#include "game/services/logger/Events.h"
#include "tests/game/AnalyticsStart.h"

using App::Managers::EventManager;
using App::Services::Logger::AnalyticsLogger;
using App::Services::Logger::Events;

namespace {

class EventManagerTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::Analytics::ForceStatus(std::nullopt); }

    std::vector<engine::AnalyticsEvent> Logged() { return engine.Get<engine::Analytics>().Events(); }

    // The frames of the logger's start-up still to come after the first.
    void FinishStartUp() {
        for (int i = 1; i < App::Testing::kAnalyticsStartFrames; ++i) engine.Step(1.0f / 60);
        EXPECT_EQ(engine.SequenceCount(), 0u) << "the start-up is over";
    }

    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
};

TEST_F(EventManagerTest, DropsEventsUntilTheClientIsAvailableThenForwardsThemUnchanged) {
    auto& manager = EventManager::Instance();
    manager.Logger().LogEvent(Events::AppStart);  // same frame as the creation
    engine.Step(1.0f / 60);
    manager.Logger().LogEvent(Events::OpenShop);  // the check has not even started
    FinishStartUp();
    EXPECT_TRUE(Logged().empty());
    auto& logger = dynamic_cast<AnalyticsLogger&>(manager.Logger());
    ASSERT_TRUE(logger.IsActive());

    manager.Logger().LogEvent(Events::GameStart, "level_id", std::string("3"));
    manager.Logger().LogEvent(Events::TutorialType, "tutorial_type", "Search");
    manager.Logger().LogEvent(Events::AppExit);
    manager.Logger().LogEvent("score", "value", 42);
    auto events = Logged();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "game_start");
    EXPECT_EQ(events[0].params, (nlohmann::ordered_json{{"level_id", "3"}}));
    EXPECT_EQ(events[1].name, "tutorial_step");
    EXPECT_EQ(events[1].params["tutorial_type"], "Search");
    EXPECT_EQ(events[2].name, "app_exit");
    EXPECT_TRUE(events[2].params.empty());
    EXPECT_EQ(events[3].params["value"], 42);
}

// A shop opened in the frame after the start-up check was asked is counted:
// the check is answered within the frame that asked for it, on any machine.
TEST_F(EventManagerTest, TheStartUpEndsWithTheSecondFrameHoweverBusyTheMachineIs) {
    auto& manager = EventManager::Instance();
    auto& logger = dynamic_cast<AnalyticsLogger&>(manager.Logger());
    engine.Step(1.0f / 60);
    EXPECT_FALSE(logger.IsActive()) << "the check is asked for in a later frame";
    engine.Step(1.0f / 60);
    ASSERT_TRUE(logger.IsActive());
    manager.Logger().LogEvent(Events::OpenShop);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0].name, "open_shop");
}

TEST(EventManager, AnUnavailableClientKeepsEveryEventDroppedForTheRun) {
    for (auto status :
         {engine::DependencyStatus::UnavailablePermission, engine::DependencyStatus::UnavailableOther}) {
        engine::Analytics::ForceStatus(status);
        engine::Engine local{engine::EngineOptions{.virtualClock = true}};
        auto& manager = EventManager::Instance();
        for (int i = 0; i < App::Testing::kAnalyticsStartFrames; ++i) local.Step(1.0f / 60);
        EXPECT_EQ(local.SequenceCount(), 0u) << "the start-up is over";
        for (int i = 0; i < 120; ++i) {
            manager.Logger().LogEvent(Events::GamePause);
            local.Step(1.0f / 60);
        }
        EXPECT_FALSE(dynamic_cast<AnalyticsLogger&>(manager.Logger()).IsActive());
        EXPECT_TRUE(local.Get<engine::Analytics>().Events().empty());
    }
    engine::Analytics::ForceStatus(std::nullopt);
}

TEST_F(EventManagerTest, OneManagerPerRunAndItSurvivesSceneLoads) {
    engine.RegisterScene("a", [] {
        auto* o = engine::SceneObject::Create("SceneEventManager");
        o->AddComponent<EventManager>();
    });
    engine.RegisterScene("b", [] {});
    auto& first = EventManager::Instance();
    EXPECT_EQ(first.Object()->Name(), "EventManager");
    EXPECT_EQ(&EventManager::Instance(), &first);

    engine.LoadScene("a");  // brings a second manager, which removes itself
    engine.Step(1.0f / 60);
    engine.LoadScene("b");
    engine.Step(1.0f / 60);
    EXPECT_EQ(&EventManager::Instance(), &first);
    int managers = 0;
    for (const auto& o : engine.Objects())
        if (!o->DestroyPending() && o->GetComponent<EventManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

}  // namespace
