// The analytics client. `CheckDependencies()` starts the client's check on a
// worker thread (can the data folder be written?) and hands back a check that
// completes with a status. `LogEvent` appends one JSON line per event to
// <dataDir>/analytics.jsonl:
//
//   {"time":1734950000.125,"event":"game_start","params":{"level_id":"3"}}
//
// Names and values are written with a JSON writer, so quotes, backslashes,
// control characters and new lines come out escaped and bytes that are not
// UTF-8 are replaced, never written raw. The log must be a regular file:
// anything else under its name (a pipe, a device) is refused at once rather
// than waited on, so neither the check nor an event can hold up the game.
// Appends are serialised by a lock and may come from any thread. Without a data folder (tests with an empty
// `dataDir`) events are kept in memory only. The last events are always kept
// in memory too, so tests can read them back without touching the file.
//
// The client does not decide whether an event should be sent: the game's
// logger gates its calls on the start-up status.
//
// On an engine with a virtual clock (tests, the headless program) the check
// keeps to the engine's clock instead of a worker thread: it is still pending
// when `CheckDependencies()` returns, and the service does it on the engine's
// thread at the end of the frame phase that asked for it (or in the next
// frame, when asked between frames), so it ends at the same frame in every
// run, however busy the machine is.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/analytics/DependencyCheck.h"
#include "engine/core/Engine.h"

namespace engine {

class Analytics : public Service {
  public:
    static constexpr size_t kKeptEvents = 1000;

    Analytics();  // the data folder, the clock and the analytics switch of the current engine
    // `onEngineClock`: checks wait for the engine's frame instead of a worker.
    explicit Analytics(std::filesystem::path dataDir, bool onEngineClock = false);
    ~Analytics() override;  // waits for running checks, does those still waiting

    void OnPhase(Phase) override;

    DependencyCheck CheckDependencies();

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);
    void LogEvent(const std::string& name, const std::string& paramName, std::int64_t value);

    // Where events go; empty when they are kept in memory only.
    std::filesystem::path LogFile() const { return _file; }
    std::vector<AnalyticsEvent> Events() const;
    void ClearEvents();

    // Tests: the status every later check reports, instead of looking.
    static void ForceStatus(std::optional<DependencyStatus> status);

  private:
    void Append(AnalyticsEvent event);
    static DependencyStatus Probe(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                                  bool switchedOff);

    std::filesystem::path _dataDir;
    std::filesystem::path _file;
    mutable std::mutex _mutex;
    std::deque<AnalyticsEvent> _events;
    bool _reportedWriteFailure = false;
    std::mutex _workersMutex;
    std::vector<std::thread> _workers;
    bool _onEngineClock = false;
    bool _switchedOff = false;              // by the program (EngineOptions::analytics)
    std::vector<DependencyCheck> _waiting;  // checks on the engine's clock, not done yet
};

}  // namespace engine
