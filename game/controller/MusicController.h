// The way scene objects play an effect clip without holding the music
// manager: it forwards to the live manager, and does nothing in a scene that
// has none (a test scene, or a level started on its own).
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace App::Controller {

class MusicController : public engine::Component {
  public:
    void PlayClip(const std::string& clip);
};

}  // namespace App::Controller
