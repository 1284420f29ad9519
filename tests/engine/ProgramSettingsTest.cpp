// What a program tells the engine about itself, and what the engine does when
// it is told nothing: the analytics switch (a client switched off reports so
// from its check, on the engine's frames as any check), and the content
// folder (the program's, else `assets` in the working folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

TEST(ProgramSettings, TheAnalyticsSwitchIsWhatTheStartUpCheckReports) {
    struct Case {
        bool analytics;
        DependencyStatus expected;
    };
    for (const Case c :
         {Case{true, DependencyStatus::Available}, Case{false, DependencyStatus::UnavailableDisabled}}) {
        SCOPED_TRACE(c.analytics ? "analytics on" : "analytics off");
        Engine engine(EngineOptions{.virtualClock = true, .analytics = c.analytics});
        DependencyCheck check = engine.Get<Analytics>().CheckDependencies();
        engine.Step(1.0f / 60.0f);
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(check.Result(), c.expected);
    }
}

TEST(ProgramSettings, TheContentFolderIsTheProgramsElseAssetsInTheWorkingFolder) {
    {
        Engine engine(EngineOptions{.virtualClock = true, .assetsDir = "/where/the/program/keeps/it"});
        EXPECT_EQ(engine.Options().assetsDir, fs::path("/where/the/program/keeps/it"));
        EXPECT_EQ(Resources::Root(), fs::path("/where/the/program/keeps/it"));
    }
    Engine engine(EngineOptions{.virtualClock = true});
    EXPECT_EQ(engine.Options().assetsDir, fs::current_path() / "assets");
    EXPECT_EQ(Resources::Root(), fs::current_path() / "assets");
}

}  // namespace
