// Wakes an object once some sound clips have been rendered. The clips are
// rendered on a worker thread (Audio::PreloadAsync), so a scene can show its
// first frame at once and start the object that plays them (the music
// manager) a moment later, instead of holding the first frame until the
// music is made; the target wakes once a frame has been shown, too. Its own
// object goes once the target has been woken.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Common {

class ActivateWhenClipsReady : public engine::Component {
  public:
    // Settings: the inactive object to wake, and the clips it waits for.
    engine::Ref<engine::SceneObject> target;
    std::vector<std::string> clips;

    // Whether every clip has been rendered (or found missing).
    bool Ready() const;

  protected:
    void Update() override;
};

}  // namespace App::Component::Common
