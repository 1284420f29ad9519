// The data store made after the first frame.
#include "game/component/common/LoadDataWhenShown.h"

#include "game/managers/DataManager.h"

namespace App::Component::Common {

void LoadDataWhenShown::Update() {
    // The first update comes before the scene's first frame is drawn.
    if (!_shown) {
        _shown = true;
        return;
    }
    Managers::DataManager::Instance();
    if (onLoaded) onLoaded();
    engine::SceneObject::Destroy(Object());
}

}  // namespace App::Component::Common
