// Waiting for rendered clips.
#include "game/component/common/ActivateWhenClipsReady.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace App::Component::Common {

bool ActivateWhenClipsReady::Ready() const {
    auto& audio = engine::Engine::Current().Get<engine::Audio>();
    for (const auto& clip : clips)
        if (!audio.IsReady(clip)) return false;
    return true;
}

void ActivateWhenClipsReady::Update() {
    // Not before the screen is up: what the target does as it wakes (the
    // music manager reads its score) does not hold up the first frame.
    if (engine::Engine::Current().Get<engine::Renderer>().FramesPresented() == 0 || !Ready()) return;
    if (auto* object = target.Get()) object->SetActive(true);
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Component::Common
