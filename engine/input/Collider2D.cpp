// World raycast over the 2D colliders.
#include "engine/input/Collider2D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Finds the colliders under a world point and measures a collider's extent in the world. AllAt
// walks the engine's objects, asks each live collider's OverlapPoint and sorts the hits by what is
// drawn on top; TopmostAt takes the first. The box and circle tests must ask Collapsed before
// ToShape, because a scale of zero has no inverse.
Vec2 Collider2D::ToShape(Vec2 world) const {
    Vec3 local = Object()->InverseTransformPoint({world.x, world.y, Object()->Position().z});
    return local.xy() - offset;
}

bool Collider2D::Collapsed() const {
    Vec3 s = Object()->LossyScale();
    return s.x == 0 || s.y == 0;
}

Rect Collider2D::WorldBounds() const {
    Vec2 h = HalfExtents();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Takes the extremes of the four transformed corners, so a turned shape gets a wider
    // rectangle: half-extents of 1 by 1 at 45 degrees and scale 1 give about 2.83 by 2.83.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            Vec3 w = Object()->TransformPoint({offset.x + sx * h.x, offset.y + sy * h.y, 0});
            minX = std::min(minX, w.x);
            maxX = std::max(maxX, w.x);
            minY = std::min(minY, w.y);
            maxY = std::max(maxY, w.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<Collider2D*> Collider2D::AllAt(Vec2 world) {
    struct Hit {
        Collider2D* collider;
        int layer, order;
        size_t created;
    };
    Engine& engine = Engine::Current();
    Renderer* renderer = engine.Find<Renderer>();
    int defaultLayer = renderer ? renderer->SortingLayerIndex("Default") : 0;
    std::vector<Hit> hits;
    const auto& objects = engine.Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components()) {
            auto* col = dynamic_cast<Collider2D*>(c.get());
            if (!col || !col->Enabled() || !col->OverlapPoint(world)) continue;
            int layer = defaultLayer, order = 0;
            if (auto* sr = o->GetComponent<SpriteRenderer>(); sr && sr->Enabled()) {
                layer = renderer ? renderer->SortingLayerIndex(sr->sortingLayer) : 0;
                order = sr->orderInLayer;
            }
            // The list index serves as age: on equal layer and order the later object wins.
            hits.push_back({col, layer, order, i});
        }
    }
    // A stable sort keeps several colliders of one object in their component order, since they tie
    // on all three values.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.created > b.created;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.collider);
    return out;
}

Collider2D* Collider2D::TopmostAt(Vec2 world) {
    auto all = AllAt(world);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
