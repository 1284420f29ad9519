// Settings for a whole subtree of the user interface: an alpha that
// multiplies every graphic under it (groups nest by multiplying), whether the
// widgets under it can be used, and whether its graphics catch the pointer at
// all. A group that does not block raycasts lets taps through to what is
// drawn below; a group that is not interactable still catches the taps but
// its buttons do nothing.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/UiKind.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    CanvasGroup() { AddKinds(UiKind::kCanvasGroup); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above from applying to this subtree.
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups at and above `object`.
    static float AlphaAt(const SceneObject* object);
    // False when an enabled group at or above `object` is not interactable.
    static bool InteractableAt(const SceneObject* object);
    // False when an enabled group at or above `object` does not block raycasts.
    static bool BlocksRaycastsAt(const SceneObject* object);
};

}  // namespace engine
