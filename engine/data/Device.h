// Facts about the device the game runs on: a stable identifier of this
// installation, the language of the system, and the local date and time
// (which tests can fix to a chosen moment).
#pragma once

#include <optional>
#include <string>

#include "engine/data/DateTime.h"

namespace engine {

class Device {
  public:
    // 32 lowercase hex digits, drawn once per installation and kept in the
    // key-value store under "engine.device_id". Without an engine it lasts
    // for the process only.
    static std::string UniqueIdentifier();
    // The system's language as a lowercase code ("en", "ru", ...), from the
    // first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one; "en"
    // when none does (unset, "C", "POSIX").
    static std::string SystemLanguage();
    // The local date and time now, or the moment set by `SetNowOverride`.
    static DateTime LocalNow();
    // Tests: fixes `LocalNow` to a moment; nullopt returns to the real clock.
    static void SetNowOverride(std::optional<DateTime> now);
};

}  // namespace engine
