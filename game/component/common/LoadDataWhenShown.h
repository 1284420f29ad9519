// Makes the game's data store (DataManager, which reads every level, the
// catalogues and the saved progress) once the screen it stands on has been
// drawn: the loading screen shows at once, and its bar, which follows the
// store's progress, then fills as the loading goes. `onLoaded` runs right
// after (the loading screen adds its notice of an unreadable save there);
// then the component's own object goes.
#pragma once

#include <functional>

#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class LoadDataWhenShown : public engine::Component {
  public:
    // Settings.
    std::function<void()> onLoaded;

  protected:
    void Update() override;

  private:
    bool _shown = false;
};

}  // namespace App::Component::Common
