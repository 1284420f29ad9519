// The one dispatcher of analytics events for the whole run: every report goes
// through `EventManager::Instance().Logger()`. It lives on its own scene
// object that survives scene loads; a second manager placed in a later scene
// removes itself, leaving the first the only one. The logger starts when the
// manager is first active, without holding up the frame loop.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "game/services/logger/ILogger.h"

namespace App::Managers {

class EventManager : public engine::Component {
  public:
    // The live manager; made on a new scene object "EventManager" when none exists.
    static EventManager& Instance();
    Services::Logger::ILogger& Logger() { return *_logger; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task StartLogger();

    static inline const engine::Singleton<EventManager> _instance;
    std::unique_ptr<Services::Logger::ILogger> _logger;
};

}  // namespace App::Managers
