// Where the game's analytics events go: a start-up step and three ways of
// logging an event (no parameter, one integer or one string parameter).
#pragma once

#include <string>

#include "engine/core/Coroutine.h"

namespace App::Services::Logger {

class ILogger {
  public:
    virtual ~ILogger() = default;

    // Starts the service; the task ends when the attempt has finished.
    virtual engine::Task Init() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param, int value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param, const std::string& value) = 0;
};

}  // namespace App::Services::Logger
