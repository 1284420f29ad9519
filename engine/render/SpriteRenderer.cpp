// World sprites: registration while live, placement through the camera, and
// the sorted world pass.
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
unsigned long long g_nextSerial = 1;

// The largest side a world sprite is rasterised at; a larger one is stretched.
constexpr int kMaxRasterSide = 4096;
}  // namespace

SpriteRenderer::SpriteRenderer() : _serial(g_nextSerial++) {}

SpriteRenderer::SpriteRenderer(std::string spritePath, Vec2 sizeWorld)
    : sprite(std::move(spritePath)), size(sizeWorld), _serial(g_nextSerial++) {}

void SpriteRenderer::OnEnable() {
    Engine::Current().Get<RenderRegistry>().Add(this);
}

void SpriteRenderer::OnDisable() {
    if (Engine* engine = Engine::TryCurrent())
        if (auto* registry = engine->Find<RenderRegistry>()) registry->Remove(this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return RenderRegistry::Current().Sprites();
}

bool SpriteRenderer::DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b) {
    Renderer& r = Engine::Current().Get<Renderer>();
    int la = r.SortingLayerIndex(a.sortingLayer), lb = r.SortingLayerIndex(b.sortingLayer);
    if (la != lb) return la < lb;
    if (a.orderInLayer != b.orderInLayer) return a.orderInLayer < b.orderInLayer;
    return a._serial < b._serial;
}

SpriteRenderer::Placement SpriteRenderer::PlaceOnScreen(const Camera& camera) const {
    Vec3 centre = camera.WorldToScreenPoint(Object()->Position());
    Vec3 scale = Object()->LossyScale();
    float ppu = 1.0f / camera.UnitsPerPixel();
    return {centre.xy(), {size.x * scale.x * ppu, size.y * scale.y * ppu}, -Object()->WorldRotationZ()};
}

void SpriteRenderer::DrawWorld(Renderer& renderer, Part part) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    struct Item {
        int layer;
        int order;
        unsigned long long serial;
        SpriteRenderer* sprite;
    };
    const std::vector<SpriteRenderer*>& live = All();
    std::vector<Item> items;
    items.reserve(live.size());
    for (SpriteRenderer* s : live) {
        if (!s->visible || s->sprite.empty() || s->color.a <= 0 || s->Object()->DestroyPending()) continue;
        if (s->OnTopLayer() != (part == Part::TopLayer)) continue;
        items.push_back({renderer.SortingLayerIndex(s->sortingLayer), s->orderInLayer, s->_serial, s});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    Vec2 screen = renderer.ScreenSize();
    for (const Item& item : items) {
        SpriteRenderer& s = *item.sprite;
        Placement p = s.PlaceOnScreen(*camera);
        float w = std::fabs(p.sizePx.x), h = std::fabs(p.sizePx.y);
        if (!(w >= 0.5f && h >= 0.5f) || !std::isfinite(w) || !std::isfinite(h)) continue;
        // Off screen whatever its turn: nothing to draw and nothing to rasterise.
        float reach = 0.5f * std::hypot(w, h);
        if (p.centre.x + reach < 0 || p.centre.y + reach < 0 || p.centre.x - reach > screen.x ||
            p.centre.y - reach > screen.y)
            continue;
        Rect dst{p.centre.x - w * 0.5f, p.centre.y - h * 0.5f, w, h};
        if (p.angleDeg == 0) {
            // Unturned sprites land on whole pixels, edge by edge, so that
            // pieces laid side by side (the board's frame) meet without a
            // seam; they are rasterised at exactly that size, so that the
            // copy to the screen needs no stretching.
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
            if (x1 > x0 && y1 > y0) dst = {x0, y0, x1 - x0, y1 - y0};
        }
        // Whether the size is on the move is told by the size itself, not by
        // its snapped edges, which may differ by a pixel as it slides.
        int sw = std::clamp(static_cast<int>(std::lround(w)), 1, kMaxRasterSide);
        int sh = std::clamp(static_cast<int>(std::lround(h)), 1, kMaxRasterSide);
        bool changing = (s._lastW != 0 || s._lastH != 0) && (sw != s._lastW || sh != s._lastH);
        s._lastW = sw;
        s._lastH = sh;
        int rw = std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxRasterSide);
        int rh = std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxRasterSide);
        const Texture* tex = renderer.Sprite(s._handle, s.sprite, rw, rh, changing);
        renderer.DrawTextureFlipped(tex, dst, s.color, p.angleDeg, p.sizePx.x < 0, p.sizePx.y < 0);
    }
}

}  // namespace engine
