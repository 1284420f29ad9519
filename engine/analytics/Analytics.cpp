// The analytics client: the start-up check on a worker thread (or on the
// engine's clock), and events as JSON lines.
#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace engine {

namespace {

std::mutex g_forcedMutex;
std::optional<DependencyStatus> g_forced;

std::filesystem::path CurrentDataDir() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Options().dataDir : std::filesystem::path();
}

bool CurrentClockIsVirtual() {
    Engine* e = Engine::TryCurrent();
    return e && e->Options().virtualClock;
}

double Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

}  // namespace

Analytics::Analytics() : Analytics(CurrentDataDir(), CurrentClockIsVirtual()) {}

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

DependencyStatus Analytics::Probe(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    {
        std::lock_guard lock(g_forcedMutex);
        if (g_forced) return *g_forced;
    }
    if (const char* off = std::getenv("PAIRHUNT_ANALYTICS"); off && std::strcmp(off, "off") == 0)
        return DependencyStatus::UnavailableDisabled;
    if (dataDir.empty()) return DependencyStatus::Available;  // events stay in memory
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return DependencyStatus::UnavailablePermission;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    return out ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

DependencyCheck Analytics::CheckDependencies() {
    DependencyCheck check;
#if defined(PAIRHUNT_WEB)
    // The browser build has no threads; the probe is short.
    check.Complete(Probe(_dataDir, _file));
    return check;
#endif
    if (_onEngineClock) {
        auto deferred =
            DependencyCheck::Deferred([dataDir = _dataDir, file = _file] { return Probe(dataDir, file); });
        _waiting.push_back(deferred);
        return deferred;
    }
    std::lock_guard lock(_workersMutex);
    _workers.emplace_back(
        [check, dataDir = _dataDir, file = _file] { check.Complete(Probe(dataDir, file)); });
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
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    if (!out && !_reportedWriteFailure) {
        _reportedWriteFailure = true;
        std::fprintf(stderr, "analytics: cannot write %s: %s; events are kept in memory only\n",
                     _file.string().c_str(), std::strerror(errno));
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
