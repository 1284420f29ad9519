// What the analytics client's start-up check found: whether the service can
// be used (`Available`, the value 0) or why not.
#pragma once

namespace engine {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,    // switched off by the program (EngineOptions::analytics)
    UnavailablePermission,  // the data folder cannot be created or written
    UnavailableOther,
};

inline const char* ToString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::UnavailableDisabled:
            return "disabled";
        case DependencyStatus::UnavailablePermission:
            return "no permission to write the data folder";
        case DependencyStatus::UnavailableOther:
            return "unavailable";
    }
    return "unavailable";
}

}  // namespace engine
