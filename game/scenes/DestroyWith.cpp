// Following another object's end.
#include "game/scenes/DestroyWith.h"

namespace App::Scenes {

void DestroyWith::LateUpdate() {
    engine::SceneObject* other = target.Get();
    if (!other || other->DestroyPending()) engine::SceneObject::Destroy(Object());
}

}  // namespace App::Scenes
