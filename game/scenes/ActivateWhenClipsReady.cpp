// Waiting for rendered clips.
#include "game/scenes/ActivateWhenClipsReady.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace App::Scenes {

// An empty list counts as ready, so the target then wakes on the first update.
bool ActivateWhenClipsReady::Ready() const {
    auto& audio = engine::Engine::Current().Get<engine::Audio>();
    for (const auto& clip : clips)
        if (!audio.IsReady(clip)) return false;
    return true;
}

void ActivateWhenClipsReady::Update() {
    if (!Ready()) return;
    if (auto* object = target.Get()) object->SetActive(true);
    // Runs even when the target is already gone, so the polling ends either way.
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Scenes
