// Laying a canvas out for the window's shape.
#include "game/component/layout/LandscapeLayout.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace App::Component::Layout {

LandscapeLayout::Placement LandscapeLayout::Placement::At(engine::Vec2 anchor, engine::Vec2 pivot,
                                                          engine::Vec2 position, engine::Vec2 size,
                                                          float scale) {
    Placement p;
    p.rect.anchorMin = anchor;
    p.rect.anchorMax = anchor;
    p.rect.pivot = pivot;
    p.rect.sizeDelta = size;
    p.position = position;
    p.scale = scale;
    return p;
}

// The anchors span the whole parent, so `sizeDelta` is what the element's size differs from the
// parent's by, hence negative for insets. With left 100 and right 40 the element is 140 narrower
// than the parent and its centre stands (100 - 40) / 2 = 30 to the right.
LandscapeLayout::Placement LandscapeLayout::Placement::Inset(float left, float bottom, float right,
                                                             float top) {
    Placement p;
    p.rect.anchorMin = {0, 0};
    p.rect.anchorMax = {1, 1};
    p.rect.pivot = {0.5f, 0.5f};
    p.rect.sizeDelta = {-(left + right), -(bottom + top)};
    p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return p;
}

LandscapeLayout* LandscapeLayout::Add(engine::SceneObject* canvas, engine::Vec2 landscapeReference) {
    auto* layout = canvas->AddComponent<LandscapeLayout>();
    layout->_landscapeReference = landscapeReference;
    // Any layout made before the line above used the default reference size, so the canvas is laid
    // out again with the one asked for.
    layout->Apply();
    return layout;
}

// The search starts at `object` itself and climbs, so the nearest layout wins; null when no
// ancestor has one.
LandscapeLayout* LandscapeLayout::Of(const engine::SceneObject* object) {
    for (const engine::SceneObject* o = object; o; o = o->Parent())
        if (auto* layout = o->GetComponent<LandscapeLayout>()) return layout;
    return nullptr;
}

void LandscapeLayout::OnEnable() {
    Listen(engine::UiSystem::OnScreenResized, &LandscapeLayout::Resized);
    Apply();
}

void LandscapeLayout::Resized(engine::Vec2) {
    Apply();
}

// The order matters: the flag comes first because `Put` chooses by it, then the reference size and
// the placements, and the followers last, so that they run on a finished layout. Without a
// `UiSystem`, or in a square window, the layout is the upright one.
void LandscapeLayout::Apply() {
    auto* ui = engine::Engine::Current().Find<engine::UiSystem>();
    _landscape = ui && IsLandscape(ui->ScreenSize());
    if (auto* canvas = Object()->GetComponent<engine::Canvas>())
        canvas->referenceSize = _landscape ? _landscapeReference : engine::Canvas::kReferenceSize;
    // An entry whose element reference is empty is passed over and stays in the list.
    for (const Entry& entry : _entries)
        if (engine::SceneObject* element = entry.element.Get()) Put(entry, element);
    for (const auto& follow : _followers) follow(_landscape);
}

void LandscapeLayout::Follow(std::function<void(bool landscape)> follow) {
    _followers.push_back(std::move(follow));
    // `follow` has been moved from, so the stored function is the one to call.
    _followers.back()(_landscape);
}

void LandscapeLayout::Place(engine::SceneObject* element, const Placement& landscape) {
    // The upright placement has to be captured before `Put` overwrites it. An element is therefore
    // to be placed once: a second call in a landscape window would capture the landscape placement
    // as the upright one.
    _entries.push_back({element, Capture(element), landscape});
    if (_landscape) Put(_entries.back(), element);
}

void LandscapeLayout::Place(engine::SceneObject* element, engine::Vec2 anchor, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size, float scale) {
    Place(element, Placement::At(anchor, pivot, position, size, scale));
}

LandscapeLayout::Placement LandscapeLayout::Capture(engine::SceneObject* element) {
    Placement p;
    p.rect = element->EnsureRect();
    const engine::Vec3 at = element->LocalPosition();
    p.position = {at.x, at.y};
    // One number stands for the whole scale, so an element placed here needs the same scale in x
    // and y.
    p.scale = element->LocalScale().x;
    return p;
}

void LandscapeLayout::Put(const Entry& entry, engine::SceneObject* element) const {
    const Placement& placement = _landscape ? entry.landscape : entry.upright;
    element->EnsureRect() = placement.rect;
    // A placement has no depth, so the element's own z is carried over.
    const float z = element->LocalPosition().z;
    element->SetLocalPosition({placement.position.x, placement.position.y, z});
    // The scale only where the two placements differ in it: a button that
    // pops in keeps the scale its wobble gives it.
    if (entry.landscape.scale != entry.upright.scale)
        element->SetLocalScale({placement.scale, placement.scale, 1});
}

}  // namespace App::Component::Layout
