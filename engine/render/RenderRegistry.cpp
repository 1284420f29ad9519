// The live cameras and sprite renderers of one engine.
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Keeps plain pointers to live components: cameras are erased in order, while sprites store their
// own slot so that removal needs no search.
void RenderRegistry::Add(Camera* camera) {
    _cameras.push_back(camera);
}

void RenderRegistry::Remove(Camera* camera) {
    std::erase(_cameras, camera);
}

void RenderRegistry::Add(SpriteRenderer* sprite) {
    sprite->_liveIndex = _sprites.size();
    _sprites.push_back(sprite);
}

void RenderRegistry::Remove(SpriteRenderer* sprite) {
    const size_t at = sprite->_liveIndex;
    // A sprite not on this list, or removed already, fails this test and changes nothing.
    if (at >= _sprites.size() || _sprites[at] != sprite) return;
    _sprites[at] = _sprites.back();
    // Removing slot 1 of 4 moves the sprite of slot 3 there, so its index becomes 1.
    _sprites[at]->_liveIndex = at;
    _sprites.pop_back();
}

const RenderRegistry& RenderRegistry::Current() {
    static const RenderRegistry none;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return none;
    if (const RenderRegistry* found = engine->Find<RenderRegistry>()) return *found;
    return none;
}

}  // namespace engine
