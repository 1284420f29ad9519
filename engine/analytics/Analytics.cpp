// The analytics client: the start-up check on a worker thread (or on the
// engine's clock), and events as JSON lines.
#include "engine/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/data/RegularFile.h"

namespace engine {

namespace {

// Two paths run through here. A start-up check hands the folder and file paths to a worker thread,
// which probes them and completes a shared handle. An event becomes one line of JSON on the
// calling thread, then goes into memory and the file under one lock. The forced status belongs to
// the whole process and has its own lock, because workers read it while another thread may set it.
std::mutex g_forcedMutex;
std::optional<DependencyStatus> g_forced;

std::filesystem::path CurrentDataDir() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Options().dataDir : std::filesystem::path();
}

bool CurrentSwitchesAnalyticsOff() {
    Engine* e = Engine::TryCurrent();
    return e && !e->Options().analytics;
}

bool CurrentClockIsVirtual() {
    Engine* e = Engine::TryCurrent();
    return e && e->Options().virtualClock;
}

double Now() {
    using namespace std::chrono;
    // Dividing by 1000.0 keeps the fraction: 1734950000125 ms becomes 1734950000.125.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

}  // namespace

Analytics::Analytics() : Analytics(CurrentDataDir(), CurrentClockIsVirtual()) {
    _switchedOff = CurrentSwitchesAnalyticsOff();
}

Analytics::Analytics(std::filesystem::path dataDir, bool onEngineClock)
    : _dataDir(std::move(dataDir)), _onEngineClock(onEngineClock) {
    if (!_dataDir.empty()) _file = _dataDir / "analytics.jsonl";
}

Analytics::~Analytics() {
    // A check nobody ran still completes, so no one waits on it for ever.
    for (auto& check : std::exchange(_waiting, {})) check.RunDeferred();
    std::lock_guard lock(_workersMutex);
    for (auto& t : _workers)
        if (t.joinable()) t.join();
}

void Analytics::OnPhase(Phase) {
    // Checks asked for during this phase (a sequence's, say) end with it; the
    // list is taken first, since a continuation may ask for another check.
    while (!_waiting.empty())
        for (auto& check : std::exchange(_waiting, {})) check.RunDeferred();
}

void Analytics::ForceStatus(std::optional<DependencyStatus> status) {
    std::lock_guard lock(g_forcedMutex);
    g_forced = status;
}

DependencyStatus Analytics::Probe(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                                  bool switchedOff) {
    {
        std::lock_guard lock(g_forcedMutex);
        if (g_forced) return *g_forced;
    }
    if (switchedOff) return DependencyStatus::UnavailableDisabled;
    if (dataDir.empty()) return DependencyStatus::Available;  // events stay in memory
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return DependencyStatus::UnavailablePermission;
    // A pipe or a device under the log's name would block the opener (and
    // with it the engine's end, which waits for this check): refused.
    std::string error;
    const int fd = RegularFile::Open(file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) {
        std::fprintf(stderr, "analytics: %s\n", error.c_str());
        return DependencyStatus::UnavailablePermission;
    }
    ::close(fd);
    return DependencyStatus::Available;
}

DependencyCheck Analytics::CheckDependencies() {
    DependencyCheck check;
#if defined(ENGINE_WEB)
    // The browser build has no threads; the probe is short.
    check.Complete(Probe(_dataDir, _file, _switchedOff));
    return check;
#endif
    if (_onEngineClock) {
        auto deferred = DependencyCheck::Deferred(
            [dataDir = _dataDir, file = _file, off = _switchedOff] { return Probe(dataDir, file, off); });
        _waiting.push_back(deferred);
        return deferred;
    }
    std::lock_guard lock(_workersMutex);
    _workers.emplace_back([check, dataDir = _dataDir, file = _file, off = _switchedOff] {
        check.Complete(Probe(dataDir, file, off));
    });
    return check;
}

void Analytics::LogEvent(const std::string& name) {
    Append(AnalyticsEvent{Now(), name, nlohmann::ordered_json::object()});
}

void Analytics::LogEvent(const std::string& name, const std::string& paramName, const std::string& value) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params[paramName] = value;
    Append(AnalyticsEvent{Now(), name, std::move(params)});
}

void Analytics::LogEvent(const std::string& name, const std::string& paramName, std::int64_t value) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params[paramName] = value;
    Append(AnalyticsEvent{Now(), name, std::move(params)});
}

void Analytics::Append(AnalyticsEvent event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = event.time;
    line["event"] = event.name;
    line["params"] = event.params;
    // Invalid UTF-8 in a name or value becomes U+FFFD instead of an exception.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
    while (_events.size() > kKeptEvents) _events.pop_front();
    if (_file.empty()) return;
    std::string error;
    const int fd = RegularFile::Open(_file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd >= 0) {
        if (!RegularFile::WriteAll(fd, text.data(), text.size()))
            error = "cannot write " + _file.string() + ": " + std::strerror(errno);
        ::close(fd);
    }
    if (!error.empty() && !_reportedWriteFailure) {
        _reportedWriteFailure = true;
        std::fprintf(stderr, "analytics: %s; events are kept in memory only\n", error.c_str());
    }
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(_mutex);
    return {_events.begin(), _events.end()};
}

void Analytics::ClearEvents() {
    std::lock_guard lock(_mutex);
    _events.clear();
}

}  // namespace engine
