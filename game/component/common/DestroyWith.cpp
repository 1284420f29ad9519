// Following another object's end.
#include "game/component/common/DestroyWith.h"

namespace App::Component::Common {

void DestroyWith::LateUpdate() {
    engine::SceneObject* other = target.Get();
    if (!other || other->DestroyPending()) engine::SceneObject::Destroy(Object());
}

}  // namespace App::Component::Common
