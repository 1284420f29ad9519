// Makes the game's data store (DataManager, which reads every level, the
// catalogues and the saved progress) once the screen it stands on has been
// shown (a frame presented: the first frames of a first run wait for their
// pictures, and the store is not read in front of them), or kMaxFramesWaited
// frames after its first one at the latest: the loading screen shows at
// once, and its bar, which follows the store's progress, then fills as the
// loading goes. `onLoaded` runs right
// after (the loading screen adds its notice of an unreadable save there);
// then the component's own object goes.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class LoadDataWhenShown : public engine::Component {
  public:
    static constexpr int kMaxFramesWaited = 3;

    // Settings.
    std::function<void()> onLoaded;

  protected:
    void Update() override;

  private:
    // Frames presented when the component first updated.
    std::optional<unsigned long long> _presentedAtStart;
    int _framesWaited = 0;
};

}  // namespace App::Component::Common
