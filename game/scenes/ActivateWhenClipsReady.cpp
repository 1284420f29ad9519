// Waiting for rendered clips.
#include "game/scenes/ActivateWhenClipsReady.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"

namespace App::Scenes {

bool ActivateWhenClipsReady::Ready() const {
    // A run without sound renders no clips and has nothing to wait for.
    if (auto* audio = engine::Engine::Current().Find<engine::Audio>(); audio && audio->IsSilent())
        return true;
    // The folder the audio service renders from, so the names match its cache.
    const auto& assets = engine::Engine::Current().Options().assetsDir;
    for (const auto& clip : clips)
        if (!engine::Synth::IsLoaded(assets, clip)) return false;
    return true;
}

void ActivateWhenClipsReady::Update() {
    if (!Ready()) return;
    if (auto* object = target.Get()) object->SetActive(true);
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Scenes
