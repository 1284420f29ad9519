// Canvas registry, pointer hits, layout groups and drawing of the user interface.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiKind.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// The walks below find what they look for by the kinds each object carries
// (UiKind): most objects have no canvas, group, mask or widget, and a walk
// passes them without looking at their components.
bool HasOwnCanvas(const SceneObject* o) {
    auto* c = o->FindKind<Canvas>(UiKind::kCanvas);
    return c && c->Enabled();
}

// Calls f for each component of `kind` on `o` (as T) that is enabled and stays.
template <class T, class F>
void ForEachOfKind(const SceneObject* o, unsigned kind, F&& f) {
    if (!(o->ComponentKinds() & kind)) return;
    for (auto& c : o->Components())
        if ((c->Kinds() & kind) && c->Enabled() && !c->DestroyPending()) f(static_cast<T*>(c.get()));
}

// An empty `a` means no clip so far. Rectangles that do not meet give a rectangle without area,
// not an empty optional, which would lift the clip: {0, 0, 10, 10} with {20, 0, 5, 5} gives {20,
// 0, 0, 5}.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// State handed down the tree while it is walked in drawing order.
struct Walk {
    // For the object being visited once Enter has run; for its parent before that.
    UiLayout::Placement placement;
    float alpha = 1;
    bool blocks = true;
    std::optional<Rect> clip;  // canvas units
};

Walk Enter(const Walk& parent, const SceneObject* o, bool root) {
    Walk w = parent;
    if (!root) w.placement = UiLayout::PlaceChild(parent.placement, o);
    ForEachOfKind<CanvasGroup>(o, UiKind::kCanvasGroup, [&](CanvasGroup* g) {
        if (g->ignoreParentGroups) {
            w.alpha = g->alpha;
            w.blocks = g->blocksRaycasts;
        } else {
            w.alpha *= g->alpha;
            w.blocks = w.blocks && g->blocksRaycasts;
        }
    });
    return w;
}

std::optional<Rect> ChildClip(const Walk& w, const SceneObject* o) {
    auto* mask = o->FindKind<RectMask2D>(UiKind::kRectMask);
    if (!mask || !mask->Enabled()) return w.clip;
    return Intersect(w.clip, UiLayout::Bounds(w.placement.toCanvas, w.placement.local));
}

void CollectHits(const SceneObject* o, const Walk& parent, bool root, Vec2 point,
                 std::vector<Graphic*>& out) {
    if (!o->ActiveSelf() || o->DestroyPending()) return;
    if (!root && HasOwnCanvas(o)) return;
    Walk w = Enter(parent, o, root);
    if (w.blocks && (!w.clip || w.clip->Contains(point)) && w.placement.toCanvas.Invertible()) {
        Vec2 local = w.placement.toCanvas.Inverse().Apply(point);
        ForEachOfKind<Graphic>(o, UiKind::kGraphic, [&](Graphic* g) {
            if (g->raycastTarget && g->CatchesPointer(w.placement.local, local)) out.push_back(g);
        });
    }
    w.clip = ChildClip(w, o);
    if (w.clip && !w.clip->Contains(point)) return;
    for (auto* child : o->Children()) CollectHits(child, w, false, point, out);
}

void CollectLayouts(const SceneObject* o, bool root, std::vector<HorizontalLayoutGroup*>& out) {
    if (!o->ActiveSelf() || o->DestroyPending()) return;
    if (!root && HasOwnCanvas(o)) return;
    ForEachOfKind<HorizontalLayoutGroup>(o, UiKind::kLayoutGroup,
                                         [&](HorizontalLayoutGroup* g) { out.push_back(g); });
    for (auto* child : o->Children()) CollectLayouts(child, false, out);
}

void DrawTree(Renderer& renderer, const Canvas& canvas, const SceneObject* o, const Walk& parent, bool root,
              const Affine2& canvasToScreen, float pixelsPerUnit) {
    if (!o->ActiveSelf() || o->DestroyPending()) return;
    if (!root && HasOwnCanvas(o)) return;
    Walk w = Enter(parent, o, root);
    // A pressed widget shows slightly smaller; only the picture changes, not the layout.
    UiLayout::Placement shown = w.placement;
    if (auto* sel = o->FindKind<Selectable>(UiKind::kSelectable); sel && sel->VisualScale() != 1.0f) {
        float s = sel->VisualScale();
        shown.toCanvas = shown.toCanvas * Affine2::Scale({s, s});
        w.placement = shown;
    }
    if (w.alpha > 0 && (o->ComponentKinds() & UiKind::kGraphic)) {
        UiDrawContext ctx;
        ctx.renderer = &renderer;
        ctx.canvas = &canvas;
        ctx.local = shown.local;
        ctx.toScreen = canvasToScreen * shown.toCanvas;
        ctx.alpha = w.alpha;
        ctx.pixelsPerUnit = pixelsPerUnit;
        ForEachOfKind<Graphic>(o, UiKind::kGraphic, [&](Graphic* g) { g->Draw(ctx); });
    }
    std::optional<Rect> clip = ChildClip(w, o);
    bool clipped = clip && clip != w.clip;
    if (clipped) {
        if (clip->w <= 0 || clip->h <= 0) return;
        renderer.PushClip(canvas.CanvasToScreen(*clip));
    }
    w.clip = clip;
    for (auto* child : o->Children())
        DrawTree(renderer, canvas, child, w, false, canvasToScreen, pixelsPerUnit);
    if (clipped) renderer.PopClip();
}

}  // namespace

UiSystem::~UiSystem() = default;

Vec2 UiSystem::ScreenSize() const {
    if (screenSizeOverride) return *screenSizeOverride;
    Engine& engine = Engine::Current();
    // A size with a zero side is passed over, so the next source gets its turn.
    if (auto* r = engine.Find<Renderer>()) {
        Vec2 s = r->ScreenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    if (auto* p = engine.Find<Platform>()) {
        Vec2 s = p->OutputSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return Canvas::kReferenceSize;
}

void UiSystem::Register(Canvas* canvas) {
    for (auto& e : _canvases)
        if (e.canvas == canvas) return;
    // The serial orders canvases of equal sorting order. A canvas registered again after
    // Unregister gets a new one and moves above its equals.
    _canvases.push_back({canvas, ++_nextSerial});
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [&](const Entry& e) { return e.canvas == canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Entry> sorted;
    for (auto& e : _canvases)
        if (e.canvas->IsActiveAndEnabled() && !e.canvas->Object()->DestroyPending()) sorted.push_back(e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        // Two canvases of order 5 with serials 2 and 7 are drawn in that order, so the later one
        // is on top.
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.serial < b.serial;
    });
    std::vector<Canvas*> out;
    for (auto& e : sorted) out.push_back(e.canvas);
    return out;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 px) const {
    std::vector<Graphic*> all;
    auto canvases = Canvases();
    // Both levels are reversed, canvases here and hits within each canvas below, to turn drawing
    // order into topmost first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<Graphic*> hits;
        Walk root;
        root.placement = UiLayout::PlaceRoot(*canvas);
        CollectHits(canvas->Object(), root, true, canvas->ScreenToCanvas(px), hits);
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

Graphic* UiSystem::Raycast(Vec2 px) const {
    auto all = RaycastAll(px);
    return all.empty() ? nullptr : all.front();
}

void UiSystem::UpdateLayouts() {
    // The groups are found again only when the tree changed (or the canvases
    // did): laying out moves and sizes elements, which changes nothing a
    // search looks at.
    std::vector<Canvas*> canvases = Canvases();
    const unsigned long long version = Engine::Current().TreeVersion();
    if (!_layoutsFound || version != _layoutsVersion || canvases != _layoutCanvases) {
        _layouts.clear();
        for (auto* canvas : canvases) CollectLayouts(canvas->Object(), true, _layouts);
        _layoutCanvases = std::move(canvases);
        _layoutsVersion = version;
        _layoutsFound = true;
    }
    // Parents come before children, so a group that sizes itself from its
    // children sees them already placed only on the next pass; run twice so
    // nested groups settle within the frame.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = _layouts.rbegin(); it != _layouts.rend(); ++it) (*it)->Apply();
}

void UiSystem::Draw(Renderer& renderer) {
    Draw(renderer, Layer::UnderWorldTop);
    Draw(renderer, Layer::OverWorldTop);
}

bool UiSystem::OverWorldTop(const Canvas& canvas) {
    return canvas.sortingOrder >= SpriteRenderer::kTopLayerCanvasOrder;
}

void UiSystem::Draw(Renderer& renderer, Layer layer) {
    for (auto* canvas : Canvases()) {
        if (OverWorldTop(*canvas) != (layer == Layer::OverWorldTop)) continue;
        float s = canvas->Scale();
        Affine2 canvasToScreen{s, 0, 0, -s, 0, canvas->ScreenSize().y};
        Walk root;
        root.placement = UiLayout::PlaceRoot(*canvas);
        DrawTree(renderer, *canvas, canvas->Object(), root, true, canvasToScreen, s);
    }
}

void UiSystem::EnsurePass() {
    if (_passAdded) return;
    Renderer* renderer = Engine::Current().Find<Renderer>();
    // The flag stays unset without a renderer, so later phases try again until one exists.
    if (!renderer) return;
    _passAdded = true;
    // The pass finds the service again each frame rather than keeping a
    // pointer, so the order in which services are torn down does not matter.
    renderer->AddPass(100, "ui", [](Renderer& r) {
        if (auto* ui = Engine::Current().Find<UiSystem>()) ui->Draw(r, Layer::UnderWorldTop);
    });
    // The world's top layer is drawn between the two (order 150).
    renderer->AddPass(200, "ui over world top", [](Renderer& r) {
        if (auto* ui = Engine::Current().Find<UiSystem>()) ui->Draw(r, Layer::OverWorldTop);
    });
}

void UiSystem::OnPhase(Phase phase) {
    switch (phase) {
        case Phase::Input: {
            EnsurePass();
            UpdateLayouts();
            Vec2 size = ScreenSize();
            // The first Input phase has no earlier size to compare with and only records one, so
            // starting up does not count as a resize.
            bool changed = _lastSize && (_lastSize->x != size.x || _lastSize->y != size.y);
            _lastSize = size;
            if (changed) OnScreenResized(size);
            break;
        }
        // Layouts run again here because objects may have changed since the Input phase.
        case Phase::LateUpdate:
        case Phase::Render:
            EnsurePass();
            UpdateLayouts();
            break;
        default:
            break;
    }
}

}  // namespace engine
