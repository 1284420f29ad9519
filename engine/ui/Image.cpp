// Drawing of images: plain, sliced, filled and aspect-kept.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Turns an image's settings into renderer calls. Draw folds the group alpha into the tint, fits
// the rectangle, then takes one path: a fill method wins over slicing, and slicing over the plain
// stretched sprite. Without a sprite the same shapes are filled with the tint alone. Rasters are
// requested in pixels from the canvas scale, while the place on screen comes from the full
// transform, so an element's own scale stretches a raster without changing the size asked for.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Rounds to whole pixels but at least 1, so a sliver of an element still asks for a raster with
// some size.
int Px(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// Draws a rectangle of the element's space in a plain colour, turned with the element.
void FillLocal(const UiDrawContext& ctx, const Rect& r, Color c) {
    // FillRect takes no angle, so a turned rectangle goes out as two triangles over its four
    // transformed corners.
    if (!ctx.toScreen.HasRotation()) {
        ctx.renderer->FillRect(ctx.ScreenRect(r), c);
        return;
    }
    SDL_Color sc = ToSdl(c);
    Vec2 p[4] = {ctx.ToScreen({r.x, r.y}), ctx.ToScreen({r.x + r.w, r.y}),
                 ctx.ToScreen({r.x + r.w, r.y + r.h}), ctx.ToScreen({r.x, r.y + r.h})};
    std::vector<SDL_Vertex> v;
    for (auto& q : p) v.push_back({{q.x, q.y}, sc, {0, 0}});
    ctx.renderer->DrawGeometry(nullptr, v, {0, 1, 2, 0, 2, 3});
}

}  // namespace

// Shrinks the side that is too long for the aspect and centres the rest: 200 by 100 with aspect 1
// becomes 100 by 100, moved 50 to the right. An empty rectangle or an unknown aspect returns the
// input as it is.
Rect Image::DrawnRect(const Rect& local) const {
    if (!preserveAspect || local.w <= 0 || local.h <= 0) return local;
    float aspect = spriteAspect;
    if (aspect <= 0 && !sprite.empty()) {
        if (auto* r = Engine::Current().Find<Renderer>())
            if (auto size = r->SpriteNaturalSize(sprite); size && size->y > 0) aspect = size->x / size->y;
    }
    if (aspect <= 0) return local;
    float w = local.w, h = local.h;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {local.x + (local.w - w) * 0.5f, local.y + (local.h - h) * 0.5f, w, h};
}

void Image::Draw(const UiDrawContext& ctx) {
    Color tint = DrawColor();
    tint.a *= ctx.alpha;
    if (tint.a <= 0 || !ctx.renderer) return;
    Rect r = DrawnRect(ctx.local);
    if (r.w <= 0 || r.h <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(ctx, r, tint);
        return;
    }
    if (fillMethod == FillMethod::Horizontal) {
        float f = _fillAmount;
        if (f <= 0) return;
        bool fromRight = fillOrigin == FillOrigin::Right;
        Rect part{fromRight ? r.x + r.w * (1 - f) : r.x, r.y, r.w * f, r.h};
        if (sprite.empty()) {
            FillLocal(ctx, part, tint);
            return;
        }
        const int w = Px(r.w * ctx.pixelsPerUnit), h = Px(r.h * ctx.pixelsPerUnit);
        const Texture* tex = ctx.renderer->Sprite(sprite, w, h);
        const Rect screen = ctx.ScreenRect(r);
        if (tex && tex->w == w && tex->h == h && !ctx.toScreen.HasRotation() && std::fabs(screen.w - w) < 1 &&
            std::fabs(screen.h - h) < 1) {
            // Drawn at its own size, the filled part is a run of whole pixels
            // of the raster copied as they are from the whole pixel the image
            // starts at: a part of fractional width would be stretched by a
            // fraction of a pixel (slowly, and a little blurred) every frame
            // the fill moves.
            const int x0 = fromRight ? static_cast<int>(std::lround((1 - f) * w)) : 0;
            const int x1 = fromRight ? w : static_cast<int>(std::lround(f * w));
            if (x1 <= x0) return;
            const float fw = static_cast<float>(w);
            ctx.renderer->DrawTexture(tex,
                                      {std::floor(screen.x) + static_cast<float>(x0), std::floor(screen.y),
                                       static_cast<float>(x1 - x0), static_cast<float>(h)},
                                      tint, ctx.ScreenAngle(), Rect{x0 / fw, 0, (x1 - x0) / fw, 1});
            return;
        }
        ctx.renderer->DrawTexture(tex, ctx.ScreenRect(part), tint, ctx.ScreenAngle(),
                                  Rect{fromRight ? 1 - f : 0, 0, f, 1});
        return;
    }
    if (sprite.empty()) {
        FillLocal(ctx, r, tint);
        return;
    }
    if (sliceBorder.x > 0 || sliceBorder.y > 0) {
        DrawSliced(ctx, r, tint);
        return;
    }
    const int w = Px(r.w * ctx.pixelsPerUnit), h = Px(r.h * ctx.pixelsPerUnit);
    const Texture* tex = ctx.renderer->Sprite(_handle, sprite, w, h);
    Rect screen = ctx.ScreenRect(r);
    // Drawn at its own size (not turned, not scaled), the raster is copied
    // pixel for pixel from the whole pixel the screen would start it at,
    // rather than stretched by the fraction the edges happen to fall on.
    if (!ctx.toScreen.HasRotation() && std::fabs(screen.w - w) < 1 && std::fabs(screen.h - h) < 1)
        screen = {std::floor(screen.x), std::floor(screen.y), static_cast<float>(w), static_cast<float>(h)};
    ctx.renderer->DrawTexture(tex, screen, tint, ctx.ScreenAngle());
}

void Image::DrawSliced(const UiDrawContext& ctx, const Rect& r, Color tint) {
    // The design size gives the borders their scale within the sprite: the set size first, then
    // the sprite's natural size, and the element's own size when neither is known.
    Vec2 design = sliceSpriteSize;
    if (design.x <= 0 || design.y <= 0) {
        auto natural = ctx.renderer->SpriteNaturalSize(sprite);
        design = natural ? *natural : Vec2{r.w, r.h};
    }
    // An unsliced direction is drawn at the element's size and stretched whole.
    if (sliceBorder.x <= 0) design.x = r.w;
    if (sliceBorder.y <= 0) design.y = r.h;
    const Texture* tex =
        ctx.renderer->Sprite(sprite, Px(design.x * ctx.pixelsPerUnit), Px(design.y * ctx.pixelsPerUnit));
    // Borders keep their size unless the element is too small for two of them.
    float bx = std::min({sliceBorder.x, r.w * 0.5f, design.x * 0.5f});
    float by = std::min({sliceBorder.y, r.h * 0.5f, design.y * 0.5f});
    bx = std::max(0.0f, bx);
    by = std::max(0.0f, by);
    // Fractions come from the reduced borders, so a tight element crops its corners instead of
    // squeezing them: border 20, design width 120 and element width 30 give bx = 15 and fx =
    // 0.125.
    float fx = bx / design.x, fy = by / design.y;
    float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
    // Canvas y grows upwards and texture v downwards, so ys descends while vs ascends and both
    // start at the top.
    float ys[4] = {r.y + r.h, r.y + r.h - by, r.y + by, r.y};  // top to bottom
    float us[4] = {0, fx, 1 - fx, 1};
    float vs[4] = {0, fy, 1 - fy, 1};
    float angle = ctx.ScreenAngle();
    // Unturned, the pieces meet on whole pixels so that no seam shows between them.
    bool snap = !ctx.toScreen.HasRotation();
    float sx[4], sy[4];
    // One diagonal point per index is enough for both axes, because without rotation screen x
    // depends on x alone and y on y alone. With rotation these values go unused.
    for (int i = 0; i < 4; ++i) {
        Vec2 p = ctx.ToScreen({xs[i], ys[i]});
        sx[i] = std::round(p.x);
        sy[i] = std::round(p.y);
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect part{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            // A border of 0 leaves its outer rows or columns empty; they are skipped here, which
            // reduces the grid to three pieces or one.
            if (part.w <= 0 || part.h <= 0) continue;
            Rect src{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            // Neighbours share the same rounded edge, and min with fabs keeps the size positive
            // whichever way the axis runs on screen.
            Rect dst = snap ? Rect{std::min(sx[col], sx[col + 1]), std::min(sy[row], sy[row + 1]),
                                   std::fabs(sx[col + 1] - sx[col]), std::fabs(sy[row + 1] - sy[row])}
                            : ctx.ScreenRect(part);
            if (dst.w <= 0 || dst.h <= 0) continue;
            ctx.renderer->DrawTexture(tex, dst, tint, angle, src);
        }
    }
}

void Image::DrawRadial(const UiDrawContext& ctx, const Rect& r, Color tint) {
    float f = _fillAmount;
    if (f <= 0) return;
    // A null texture means a plain coloured pie, so a sprite that yields no texture has to leave
    // below or it would show as a solid shape.
    const Texture* tex = sprite.empty() ? nullptr
                                        : ctx.renderer->Sprite(sprite, Px(r.w * ctx.pixelsPerUnit),
                                                               Px(r.h * ctx.pixelsPerUnit));
    if (!sprite.empty() && !tex) return;  // not made yet this frame
    float start = 0;                      // degrees, counter-clockwise from +x on the canvas
    switch (fillOrigin) {
        case FillOrigin::Bottom:
            start = -90;
            break;
        case FillOrigin::Right:
            start = 0;
            break;
        case FillOrigin::Top:
            start = 90;
            break;
        case FillOrigin::Left:
            start = 180;
            break;
    }
    // Angles grow counter-clockwise, so a clockwise fill sweeps negative: a quarter from Top runs
    // from 90 to 0.
    float sweep = 360.0f * f * (fillClockwise ? -1.0f : 1.0f);
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Angles along the sweep: even steps plus the corners, so the pie's edge
    // follows the rectangle exactly.
    std::vector<float> angles;
    // At most 6 degrees per step: a sweep of 90 gives 15 steps and 16 angles.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 6.0f)));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
    float cornerDeg = std::atan2(hh, hw) / kDeg2Rad;
    float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    // The sweep can reach from -450 (Bottom, clockwise) to 540 (Left, counter-clockwise), so each
    // corner is tried at several full turns. The strict comparison leaves out corners that the end
    // angles already cover.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (float k : corners)
        for (float turn = -720; turn <= 720; turn += 360)
            if (k + turn > lo && k + turn < hi) angles.push_back(k + turn);
    // Corners were appended after the even steps; the fan below needs neighbours in angular order.
    std::sort(angles.begin(), angles.end());
    SDL_Color sc = ToSdl(tint);
    auto vertex = [&](Vec2 local) {
        Vec2 s = ctx.ToScreen(local);
        float u = (local.x - r.x) / r.w, v = 1 - (local.y - r.y) / r.h;
        return SDL_Vertex{{s.x, s.y}, sc, {u, v}};
    };
    std::vector<SDL_Vertex> verts{vertex(c)};
    for (float a : angles) {
        float rad = a * kDeg2Rad, dx = std::cos(rad), dy = std::sin(rad);
        // The ray from the centre stops at the nearer side. With half sizes 100 and 50 at 45
        // degrees, t is about 70.7 and the point lies 50 across and 50 up. The huge fallback takes
        // a side parallel to the ray out of the choice.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        verts.push_back(vertex({c.x + dx * t, c.y + dy * t}));
    }
    std::vector<int> indices;
    // Vertex 0 is the centre, and each pair of neighbouring rim points closes one triangle with
    // it.
    for (size_t i = 1; i + 1 < verts.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    ctx.renderer->DrawGeometry(tex, verts, indices);
}

}  // namespace engine
