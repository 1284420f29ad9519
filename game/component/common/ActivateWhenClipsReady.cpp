// Waiting for rendered clips.
#include "game/component/common/ActivateWhenClipsReady.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace App::Component::Common {

bool ActivateWhenClipsReady::Ready() const {
    auto& audio = engine::Engine::Current().Get<engine::Audio>();
    for (const auto& clip : clips)
        if (!audio.IsReady(clip)) return false;
    return true;
}

void ActivateWhenClipsReady::Update() {
    if (!Ready()) return;
    if (auto* object = target.Get()) object->SetActive(true);
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Component::Common
