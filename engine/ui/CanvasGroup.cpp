// Lookups of the canvas groups above an element.
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// Walks from the object itself up to the root, handing each enabled group to f, nearest first,
// until f returns false. A null object visits none.
template <class F>
void ForGroupsAbove(const SceneObject* object, F&& f) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        if (!(o->ComponentKinds() & UiKind::kCanvasGroup)) continue;
        for (auto& c : o->Components()) {
            if (!(c->Kinds() & UiKind::kCanvasGroup) || !c->Enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            // f runs before the flag is read, so a group that ignores its parents still counts
            // itself: alpha 0.5 under a parent's 0.5 gives 0.5, not 0.25.
            if (!f(*g) || g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject* object) {
    float a = 1;
    ForGroupsAbove(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject* object) {
    bool ok = true;
    // Assigns, not compares: the first false ends the walk and stays the answer.
    ForGroupsAbove(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject* object) {
    bool ok = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
