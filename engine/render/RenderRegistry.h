// The cameras and world sprites that are live in one engine, kept for the
// world pass, the taps and the main camera. A camera or sprite renderer is on
// its engine's lists from OnEnable to OnDisable; a second engine has lists of
// its own and never meets the first one's components.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Camera;
class SpriteRenderer;

class RenderRegistry : public Service {
  public:
    // Live cameras in the order they became live.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    void Add(Camera* camera);
    void Remove(Camera* camera);

    // Live sprite renderers, in no order: the last one takes the place of
    // one that goes, so hiding one of thousands costs as much as one of ten.
    const std::vector<SpriteRenderer*>& Sprites() const { return _sprites; }
    void Add(SpriteRenderer* sprite);
    void Remove(SpriteRenderer* sprite);

    // The current engine's lists; empty ones when no engine runs.
    static const RenderRegistry& Current();

  private:
    std::vector<Camera*> _cameras;
    std::vector<SpriteRenderer*> _sprites;
};

}  // namespace engine
