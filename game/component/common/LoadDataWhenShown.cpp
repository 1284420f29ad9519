// The data store made after the first frame.
#include "game/component/common/LoadDataWhenShown.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/managers/DataManager.h"

namespace App::Component::Common {

void LoadDataWhenShown::Update() {
    // The first update comes before the scene's first frame is drawn; the
    // store is made once a frame drawn since has been presented, or a few
    // frames later at the latest (frames stepped faster than the pictures
    // are made, as a screenshot's, do not hold the loading up).
    const unsigned long long presented = engine::Engine::Current().Get<engine::Renderer>().FramesPresented();
    if (!_presentedAtStart) {
        _presentedAtStart = presented;
        return;
    }
    if (presented == *_presentedAtStart && ++_framesWaited < kMaxFramesWaited) return;
    Managers::DataManager::Instance();
    if (onLoaded) onLoaded();
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Component::Common
