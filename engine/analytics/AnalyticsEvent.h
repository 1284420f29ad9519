// One analytics event as it was logged: when, its name, and its parameters
// (none, or one string or integer value by name).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct AnalyticsEvent {
    double time = 0;  // seconds since the Unix epoch
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

}  // namespace engine
