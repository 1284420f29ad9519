// The renderer's drawing calls, made inside a pass: each becomes a draw of
// the frame (a DrawRecord, see RendererComposition.cpp), with the clip in
// force. One of the files of Renderer (see Renderer.cpp for the others).
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A NaN has to be caught here because every comparison with it is false, so it would slip past the
// `<= 0` size tests of the callers.
bool Finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

// ---- drawing ----

void Renderer::DrawTexture(const Texture* texture, Rect dstPx, Color tint, float angleDeg,
                           std::optional<Rect> srcFraction) {
    // Everything that could leave no mark is dropped before a record is made, so the frame's draws
    // hold no empty ones from here.
    if (!texture || !texture->tex || _clipEmpty || !Finite(dstPx) || dstPx.w <= 0 || dstPx.h <= 0) return;
    if (tint.a <= 0) return;
    SDL_Rect src{0, 0, texture->w, texture->h};
    if (srcFraction) {
        Rect f = *srcFraction;
        // The edges are rounded rather than the size, so neighbouring slices meet without a gap or
        // overlap: on a texture 10 wide, x 0.25 with w 0.25 covers columns 3 and 4, and a slice
        // from 0.5 starts at column 5.
        int x0 = static_cast<int>(std::lround(Clamp01(f.x) * texture->w));
        int y0 = static_cast<int>(std::lround(Clamp01(f.y) * texture->h));
        int x1 = static_cast<int>(std::lround(Clamp01(f.x + f.w) * texture->w));
        int y1 = static_cast<int>(std::lround(Clamp01(f.y + f.h) * texture->h));
        // A slice can round away to nothing: 0.51 to 0.54 of 10 texels gives 5 to 5.
        if (x1 <= x0 || y1 <= y0) return;
        src = {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_FRect dst{dstPx.x, dstPx.y, dstPx.w, dstPx.h};
    // A bad angle costs only the rotation; the picture is still drawn, upright.
    const double angle = std::isfinite(angleDeg) ? angleDeg : 0;
    Submit({texture->tex,
            texture->id,
            texture->opaque,
            texture->flat,
            texture->flatColor,
            src,
            dst,
            tint,
            angle,
            SDL_FLIP_NONE,
            {},
            {}});
}

void Renderer::DrawTextureFlipped(const Texture* texture, Rect dstPx, Color tint, float angleDeg, bool flipX,
                                  bool flipY) {
    if (!texture || !texture->tex || _clipEmpty || !Finite(dstPx) || dstPx.w <= 0 || dstPx.h <= 0) return;
    if (tint.a <= 0) return;
    SDL_FRect dst{dstPx.x, dstPx.y, dstPx.w, dstPx.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const double angle = std::isfinite(angleDeg) ? angleDeg : 0;
    Submit({texture->tex,
            texture->id,
            texture->opaque,
            texture->flat,
            texture->flatColor,
            SDL_Rect{0, 0, texture->w, texture->h},
            dst,
            tint,
            angle,
            flip,
            {},
            {}});
}

void Renderer::DrawGeometry(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
    if (_clipEmpty || vertices.empty() || indices.size() < 3) return;
    int n = static_cast<int>(vertices.size());
    // All indices are checked before anything is submitted, so one bad index drops the whole call,
    // even if it sits in an incomplete last triangle.
    for (int i : indices)
        if (i < 0 || i >= n) {
            ReportOnce("geometry", "DrawGeometry: an index is out of range; nothing drawn");
            return;
        }
    // Integer division cuts off an incomplete last triangle: 8 indices become 6.
    int count = static_cast<int>(indices.size() / 3 * 3);
    // The texture's opaque and flat flags are not passed on, since the vertices bring their own
    // colour and alpha.
    DrawRecord record{texture ? texture->tex : nullptr,
                      texture ? texture->id : 0,
                      false,
                      false,
                      0,
                      {},
                      {},
                      Color::White(),
                      0,
                      SDL_FLIP_NONE,
                      vertices,
                      indices};
    if (texture) record.src = {0, 0, texture->w, texture->h};
    record.indices.resize(static_cast<size_t>(count));
    Submit(std::move(record));
}

void Renderer::FillRect(Rect px, Color color) {
    if (_clipEmpty || !Finite(px) || px.w <= 0 || px.h <= 0 || color.a <= 0) return;
    Submit({nullptr,
            0,
            false,
            false,
            0,
            {},
            SDL_FRect{px.x, px.y, px.w, px.h},
            color,
            0,
            SDL_FLIP_NONE,
            {},
            {}});
}

void Renderer::DrawText(const TextStyle& style, const std::string& utf8, Rect box, float alpha) {
    const Texture* t = Text(style, utf8, static_cast<int>(std::floor(box.w)));
    if (!t) return;
    float x = box.x;
    // Text wider than its box hangs over both sides evenly: 120 in a box of 100 starts 10 to the
    // left of it.
    if (style.align == Align::Center) x = box.x + (box.w - t->w) * 0.5f;
    if (style.align == Align::Right) x = box.x + box.w - t->w;
    float y = box.y + (box.h - t->h) * 0.5f;
    Color tint = style.color;
    tint.a *= alpha;
    // Whole-pixel corners and the texture's own size keep texels on pixels, so filtering does not
    // blur the letters.
    DrawTexture(t, {std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)}, tint);
}

// ---- clipping ----

void Renderer::PushClip(Rect px) {
    // A rectangle that is not finite stays empty and is still pushed: it hides everything, and the
    // matching PopClip stays in step.
    SDL_Rect r{0, 0, 0, 0};
    if (Finite(px)) {
        // Rounded outwards so partly covered pixels stay visible: x 10.4 with w 5.2 becomes 10 to
        // 16.
        int x0 = static_cast<int>(std::floor(px.x)), y0 = static_cast<int>(std::floor(px.y));
        int x1 = static_cast<int>(std::ceil(px.x + px.w)), y1 = static_cast<int>(std::ceil(px.y + px.h));
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // Each entry is stored already cut to the one below it, so the top alone is the clip in force
    // and popping restores the outer one.
    if (!_clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&_clips.back(), &r, &out)) out = {0, 0, 0, 0};
        r = out;
    }
    _clips.push_back(r);
    ApplyClip();
}

void Renderer::PopClip() {
    if (_clips.empty()) {
        ReportOnce("popclip", "PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

// Must run after every change to _clips, because the drawing calls test only the flag set here.
void Renderer::ApplyClip() {
    // An empty clip is kept as a flag: SDL takes an empty rectangle as no clip
    // on some back ends.
    // Draws take the clip in force with them; SDL gets it when they are made.
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
}

}  // namespace engine
