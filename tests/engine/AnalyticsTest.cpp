// The analytics client: the start-up check and its continuations, and events
// written as JSON lines that read back exactly, whatever the values hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/Analytics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives Analytics through its log file, its events in memory and its dependency check. The file
// tests log into a fresh temporary folder and parse analytics.jsonl back line by line, so escaping
// and line breaks are judged by a real JSON parser. The AnalyticsCheck tests below do without this
// fixture: they first complete a DependencyCheck by hand, then let an Engine on a virtual clock
// drive it through Step. A forced status is shared by all clients, so it has to be cleared after a
// test.
class AnalyticsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pairhunt-analytics-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and afterwards
        // pattern holds the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The forced status is static and outlives the test's client. Clearing it here also covers
        // a test that stops early at a failed ASSERT.
        Analytics::ForceStatus(std::nullopt);
        // With an error code remove_all reports a failure instead of throwing out of the clean-up.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<nlohmann::json> ReadLines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<nlohmann::json> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));  // throws if not JSON
        return lines;
    }
    fs::path dir;
};

TEST_F(AnalyticsFiles, HostileValuesReadBackEqual) {
    // The explicit length 10 (3 + 1 + 6) keeps the nul and what follows it; a plain literal would
    // end at the nul. The "forged" value, written unescaped, would close its string and start a
    // line of its own.
    const std::vector<std::string> values = {
        "",
        "plain",
        "say \"hi\"",
        "back\\slash\\",
        "new\nline\r\nand\ttab",
        std::string("nul\0inside", 10),
        "\x01\x02\x1f\x7f",
        "\"},{\"event\":\"forged\",\"params\":{}}\n{\"x\":\"",
        "Привет, мир",
        "emoji \xF0\x9F\x8E\xB2",
        "</script><b>",
    };
    Analytics analytics(dir);
    for (const auto& v : values) analytics.LogEvent("level_start", "level", v);
    auto lines = ReadLines(dir / "analytics.jsonl");
    // A raw newline in a value would split its record, so the count is checked before lines are
    // matched to values by index.
    ASSERT_EQ(lines.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["event"], "level_start");
        EXPECT_EQ(lines[i]["params"].size(), 1u);
        EXPECT_EQ(lines[i]["params"]["level"].get<std::string>(), values[i]);
        EXPECT_TRUE(lines[i]["time"].is_number());
    }
}

TEST_F(AnalyticsFiles, NamesAreEscapedTooAndBytesThatAreNotUtf8AreReplaced) {
    Analytics analytics(dir);
    analytics.LogEvent("odd \"name\"\n", "param\\\"", "ok");
    // The literal is split because b is a hex digit: "\xfeb" would be read as one escape.
    analytics.LogEvent("bad_bytes", "value",
                       std::string("a\xff\xfe"
                                   "b"));
    analytics.LogEvent("after");
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "odd \"name\"\n");
    EXPECT_EQ(lines[0]["params"]["param\\\""], "ok");
    // EF BF BD is U+FFFD in UTF-8. The two bad bytes give two of them, and the letters around them
    // survive.
    EXPECT_EQ(lines[1]["params"]["value"],
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(lines[2]["event"], "after");
    // An event without parameters still carries an empty object, so a reader can look into
    // "params" without testing for it.
    EXPECT_TRUE(lines[2]["params"].is_object());
    EXPECT_TRUE(lines[2]["params"].empty());
}

TEST_F(AnalyticsFiles, IntegerParametersAreNumbers) {
    // The two limits would not both survive a trip through a double, which holds integers exactly
    // only up to 2^53.
    const std::int64_t values[] = {0, -1, 42, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    Analytics analytics(dir);
    for (auto v : values) analytics.LogEvent("score", "points", v);
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(values));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(lines[i]["params"]["points"].get<std::int64_t>(), values[i]);
}

TEST_F(AnalyticsFiles, AppendsFromManyThreadsAreWholeLines) {
    constexpr int kThreads = 8, kEach = 200;
    Analytics analytics(dir);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while threads run. Event 7 of thread 2
    // carries fifty letters 'c' followed by "7".
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                analytics.LogEvent("tick", "thread",
                                   std::string(50, static_cast<char>('a' + t)) + std::to_string(i));
        });
    // All writers must have finished before the file is read, or the count would depend on timing.
    for (auto& th : threads) th.join();
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kEach));
    // next[t] is the number expected in thread t's next line. Lines of different threads may
    // interleave freely.
    std::vector<int> next(kThreads, 0);
    for (auto& line : lines) {
        std::string v = line["params"]["thread"];
        int t = v[0] - 'a';
        // The range is asserted first because t is used as an index into next.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // each thread's events come out in its own order
        EXPECT_EQ(v.substr(50), std::to_string(next[t]++));
    }
    // Memory keeps at most kKeptEvents, so the expected size is the smaller of that and the 1600
    // events logged.
    EXPECT_EQ(analytics.Events().size(), std::min<size_t>(Analytics::kKeptEvents, kThreads * kEach));
}

TEST_F(AnalyticsFiles, WithoutADataFolderEventsAreKeptInMemory) {
    // Braces are needed: with parentheses this line would declare a function.
    Analytics analytics{fs::path()};
    EXPECT_TRUE(analytics.LogFile().empty());
    analytics.LogEvent("app_start");
    analytics.LogEvent("open_scene", "scene_name", "mainMenu");
    auto events = analytics.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "open_scene");
    EXPECT_EQ(events[1].params["scene_name"], "mainMenu");
    EXPECT_EQ(analytics.CheckDependencies().Result(), DependencyStatus::Available);
}

TEST_F(AnalyticsFiles, CheckReportsWhetherTheDataFolderCanBeWritten) {
    {
        // Neither "nested" nor "data" exists yet, so both levels have to be created for the check
        // to succeed.
        Analytics analytics(dir / "nested" / "data");
        EXPECT_EQ(analytics.CheckDependencies().Result(), DependencyStatus::Available);
        EXPECT_TRUE(fs::exists(dir / "nested" / "data"));
    }
    // A folder that would have to live inside a plain file cannot be made,
    // whoever runs the test.
    std::ofstream(dir / "blocker") << "x";
    Analytics blocked(dir / "blocker" / "data");
    EXPECT_EQ(blocked.CheckDependencies().Result(), DependencyStatus::UnavailablePermission);
    blocked.LogEvent("dropped_to_memory");  // reported once on stderr, never thrown
    // The event cannot reach a file, yet it is still kept in memory.
    EXPECT_EQ(blocked.Events().size(), 1u);
}

TEST_F(AnalyticsFiles, ForcedStatusIsWhatEveryCheckReports) {
    Analytics analytics(dir);
    // Forcing works on a client that already exists, and nullopt brings the real check back.
    Analytics::ForceStatus(DependencyStatus::UnavailableOther);
    EXPECT_EQ(analytics.CheckDependencies().Result(), DependencyStatus::UnavailableOther);
    Analytics::ForceStatus(std::nullopt);
    EXPECT_EQ(analytics.CheckDependencies().Result(), DependencyStatus::Available);
}

TEST(AnalyticsCheck, ContinuationRunsOnTheCompletingThreadBeforeTheNextCheckCompletes) {
    DependencyCheck check;
    // The flag is set on the worker and read here before the join, hence atomic.
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    DependencyCheck after = check.ContinueWith([&](DependencyStatus s) {
        EXPECT_EQ(s, DependencyStatus::Available);
        ranOn = std::this_thread::get_id();
        ran = true;
    });
    EXPECT_FALSE(check.IsCompleted());
    EXPECT_FALSE(after.IsCompleted());
    std::thread worker([&] { check.Complete(DependencyStatus::Available); });
    // Result waits for the worker. That ran is already true before the join shows that after
    // completes only once the continuation has returned.
    EXPECT_EQ(after.Result(), DependencyStatus::Available);
    EXPECT_TRUE(ran);
    worker.join();
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(AnalyticsCheck, CompletesOnceAndLateContinuationsRunAtOnce) {
    DependencyCheck check;
    check.Complete(DependencyStatus::UnavailablePermission);
    check.Complete(DependencyStatus::Available);  // ignored
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailablePermission);
    // Starts at a value other than the expected one, so the comparison below proves that the
    // continuation ran.
    DependencyStatus seen = DependencyStatus::Available;
    auto after = check.ContinueWith([&](DependencyStatus s) { seen = s; });
    EXPECT_TRUE(after.IsCompleted());
    EXPECT_EQ(seen, DependencyStatus::UnavailablePermission);
    // a throwing continuation is reported, and the chain still completes
    auto thrown = check.ContinueWith([](DependencyStatus) { throw std::runtime_error("boom"); });
    EXPECT_EQ(thrown.Result(), DependencyStatus::UnavailablePermission);
}

// The coroutine writes through these pointers after it resumes, so the caller's variables must
// outlive it.
Task AskForTheCheck(Analytics* analytics, DependencyCheck* check, unsigned long long* askedIn) {
    co_await NextFrame();
    *check = analytics->CheckDependencies();
    *askedIn = Engine::Current().FrameCount();
}

// On a virtual clock the check keeps to the engine's frames: pending when it
// is asked for, done on the engine's thread by the end of the frame phase that
// asked (a sequence's), or by the next frame when asked between frames.
TEST(AnalyticsCheck, OnAVirtualClockTheCheckEndsWithinTheFrameThatAskedForIt) {
    Engine engine(EngineOptions{.virtualClock = true});
    auto& analytics = engine.Get<Analytics>();
    // Asked for before any Step, so this is the case between frames: it stays pending until the
    // first Step.
    DependencyCheck between = analytics.CheckDependencies();
    std::thread::id ranOn;
    unsigned long long ranIn = 0;
    DependencyCheck after = between.ContinueWith([&](DependencyStatus) {
        ranOn = std::this_thread::get_id();
        ranIn = engine.FrameCount();
    });
    EXPECT_FALSE(between.IsCompleted()) << "asynchronous, as on a worker thread";
    engine.Step(1.0f / 60);
    ASSERT_TRUE(after.IsCompleted());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranIn, 1u);

    DependencyCheck asked;
    unsigned long long askedIn = 0;
    engine.StartSequence(AskForTheCheck(&analytics, &asked, &askedIn), nullptr, "ask");
    EXPECT_EQ(askedIn, 0u) << "the sequence waits for the next frame first";
    engine.Step(1.0f / 60);
    // The first Step was frame 1; the sequence started after it and resumes in the second Step,
    // which is frame 2.
    EXPECT_EQ(askedIn, 2u);
    EXPECT_TRUE(asked.IsCompleted()) << "done in the phase of the sequence that asked";
    EXPECT_EQ(asked.Result(), DependencyStatus::Available);

    // Waiting for it between frames does the check rather than wait for a
    // frame that could never come.
    EXPECT_EQ(analytics.CheckDependencies().Result(), DependencyStatus::Available);
}

TEST(AnalyticsCheck, TheServiceUsesTheEngineDataFolder) {
    // Without the fixture, the test makes and removes its own folder.
    std::string pattern = (fs::temp_directory_path() / "pairhunt-analytics-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        // The inner block ends the engine before the folder is removed, so the check still pending
        // has finished with it by then.
        Engine engine(EngineOptions{.virtualClock = true, .dataDir = pattern});
        auto& analytics = engine.Get<Analytics>();
        EXPECT_EQ(analytics.LogFile(), fs::path(pattern) / "analytics.jsonl");
        // A check still running when the engine ends is waited for, not left dangling.
        analytics.CheckDependencies();
    }
    fs::remove_all(pattern);
}

}  // namespace
