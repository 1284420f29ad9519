// The renderer's frame composition: the draws of a frame compared with those
// of the frame before, still ones composed into one picture of the screen and
// put first where that gives the same pixels, the cells that changed, and the
// draws issued to SDL and presented. One of the files of Renderer (see
// Renderer.cpp for the others).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Whether two draws put the same pixels on the screen.
bool SameDraw(const DrawRecord& a, const DrawRecord& b) {
    if (a.textureId != b.textureId || (a.texture == nullptr) != (b.texture == nullptr) || a.flip != b.flip ||
        a.angle != b.angle || !(a.tint == b.tint) || !SameRect(a.src, b.src) || !SameRect(a.clip, b.clip) ||
        a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.dst.w != b.dst.w || a.dst.h != b.dst.h ||
        a.vertices.size() != b.vertices.size() || a.indices != b.indices)
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const SDL_Vertex &p = a.vertices[i], &q = b.vertices[i];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
            p.tex_coord.y != q.tex_coord.y || p.color.r != q.color.r || p.color.g != q.color.g ||
            p.color.b != q.color.b || p.color.a != q.color.a)
            return false;
    }
    return true;
}

// A hash of what SameDraw compares.
unsigned long long DrawHash(const DrawRecord& d) {
    unsigned long long h = 0x9e3779b97f4a7c15ull;
    auto mix = [&h](unsigned long long v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto bits = [](float v) { return static_cast<unsigned long long>(std::bit_cast<std::uint32_t>(v)); };
    mix(d.textureId);
    mix(d.texture ? 1 : 0);
    mix(static_cast<unsigned long long>(d.flip));
    mix(std::bit_cast<std::uint64_t>(d.angle));
    for (float v : {d.tint.r, d.tint.g, d.tint.b, d.tint.a, d.dst.x, d.dst.y, d.dst.w, d.dst.h}) mix(bits(v));
    for (int v : {d.src.x, d.src.y, d.src.w, d.src.h, d.clip.x, d.clip.y, d.clip.w, d.clip.h})
        mix(static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
    for (const SDL_Vertex& v : d.vertices) {
        for (float f : {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y}) mix(bits(f));
        mix((static_cast<unsigned long long>(v.color.r) << 24) | (v.color.g << 16) | (v.color.b << 8) |
            v.color.a);
    }
    for (int i : d.indices) mix(static_cast<unsigned long long>(static_cast<std::uint32_t>(i)));
    return h;
}

// Draws in a row at the start of a frame worth composing.
constexpr size_t kMinComposed = 4;

}  // namespace

bool Renderer::Covers(const DrawRecord& op) const {
    // An opaque texture copied plainly (see Issue), or a flat one filled
    // without blending, unturned, on whole pixels over the whole screen and
    // unclipped, writes every pixel of the screen.
    if (!op.texture || !op.vertices.empty() || op.angle != 0 || !op.opaque || Channel(op.tint.a) != 255)
        return false;
    if (op.clip.w > 0) return false;
    const Vec2 size = ScreenSize();
    const SDL_FRect& d = op.dst;
    auto whole = [](float v) { return std::floor(v) == v; };
    return whole(d.x) && whole(d.y) && whole(d.w) && whole(d.h) && d.x <= 0 && d.y <= 0 &&
           d.x + d.w >= size.x && d.y + d.h >= size.y;
}

void Renderer::Submit(DrawRecord record) {
    if (!_clips.empty()) record.clip = _clips.back();
    if (_recorder) _recorder->push_back(record);
    _frameOps.push_back(std::move(record));
    if (Covers(_frameOps.back())) _coverAt = _frameOps.size() - 1;
}

void Renderer::ClearScreen() {
    if (_cleared) return;
    _cleared = true;
    SetSdlClip(SDL_Rect{});
    SDL_SetRenderDrawColor(Sdl(), Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b), 255);
    SDL_RenderClear(Sdl());
}

void Renderer::ShowComposite() {
    SDL_Renderer* r = Sdl();
    SDL_SetTextureBlendMode(_composite, SDL_BLENDMODE_NONE);
    SetSdlClip(SDL_Rect{});
    _cleared = true;
    _shown = true;
    _dirty.assign(static_cast<size_t>(_cellsX) * _cellsY, 0);
    if (!_shownLast || _dirtyLast.size() != _dirty.size()) {
        SDL_RenderCopy(r, _composite, nullptr, nullptr);
        return;
    }
    _partial = true;
    // The screen still shows the picture with last frame's later draws on
    // top: copy back the cells they covered, as rectangles of runs that
    // repeat from row to row.
    struct Open {
        int x0, x1, y0, y1;
    };
    std::vector<Open> open, next;
    auto flush = [&](const Open& o) {
        // Within the picture: SDL would stretch a source rectangle it had to cut.
        SDL_Rect rect{o.x0 * kCell, o.y0 * kCell, std::min(o.x1 * kCell, _compositeW) - o.x0 * kCell,
                      std::min(o.y1 * kCell, _compositeH) - o.y0 * kCell};
        if (rect.w > 0 && rect.h > 0) SDL_RenderCopy(r, _composite, &rect, &rect);
    };
    for (int y = 0; y <= _cellsY; ++y) {
        next.clear();
        if (y < _cellsY) {
            const unsigned char* row = &_dirtyLast[static_cast<size_t>(y) * _cellsX];
            for (int x = 0; x < _cellsX;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int x0 = x;
                while (x < _cellsX && row[x]) ++x;
                next.push_back({x0, x, y, y + 1});
            }
        }
        for (const Open& o : open) {
            auto same =
                std::find_if(next.begin(), next.end(), [&](Open& n) { return n.x0 == o.x0 && n.x1 == o.x1; });
            if (same != next.end())
                same->y0 = o.y0;
            else
                flush(o);
        }
        std::swap(open, next);
    }
}

bool Renderer::Box(const DrawRecord& op, DrawBox& box, bool tight) const {
    float x0, y0, x1, y1;
    if (!op.vertices.empty()) {
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
        for (const auto& v : op.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
    } else if (op.angle != 0) {
        float cx = op.dst.x + op.dst.w * 0.5f, cy = op.dst.y + op.dst.h * 0.5f;
        float reach = 0.5f * std::hypot(op.dst.w, op.dst.h);
        x0 = cx - reach, y0 = cy - reach, x1 = cx + reach, y1 = cy + reach;
    } else {
        x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
    }
    if (op.clip.w > 0) {
        x0 = std::max(x0, static_cast<float>(op.clip.x));
        y0 = std::max(y0, static_cast<float>(op.clip.y));
        x1 = std::min(x1, static_cast<float>(op.clip.x + op.clip.w));
        y1 = std::min(y1, static_cast<float>(op.clip.y + op.clip.h));
    }
    if (!(x1 > x0 && y1 > y0) || x1 + 1 < 0 || y1 + 1 < 0) return false;
    // A pixel of margin: SDL rounds the edges of what it draws. A plain copy
    // onto whole pixels touches exactly the pixels of its rectangle, which is
    // all a tight box (its far edges open) has to hold.
    const bool whole = op.vertices.empty() && op.angle == 0 && std::floor(x0) == x0 && std::floor(y0) == y0 &&
                       std::floor(x1) == x1 && std::floor(y1) == y1;
    if (tight && whole)
        box = {x0, y0, x1, y1};
    else
        box = {std::floor(x0 - 1), std::floor(y0 - 1), std::ceil(x1 + 1), std::ceil(y1 + 1)};
    return true;
}

bool Renderer::CellSpan(const DrawBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const {
    if (_cellsX <= 0 || _cellsY <= 0) return false;
    cx0 = std::clamp(static_cast<int>(box.x0) / kCell, 0, _cellsX - 1);
    cy0 = std::clamp(static_cast<int>(box.y0) / kCell, 0, _cellsY - 1);
    cx1 = std::clamp(static_cast<int>(box.x1) / kCell, 0, _cellsX - 1);
    cy1 = std::clamp(static_cast<int>(box.y1) / kCell, 0, _cellsY - 1);
    return true;
}

void Renderer::MarkDirty(const DrawRecord& op) {
    DrawBox box;
    int cx0, cy0, cx1, cy1;
    if (!Box(op, box, false) || !CellSpan(box, cx0, cy0, cx1, cy1)) return;
    for (int y = cy0; y <= cy1; ++y)
        std::fill_n(&_dirty[static_cast<size_t>(y) * _cellsX + cx0], cx1 - cx0 + 1, 1);
}

void Renderer::HoistStillDraws() {
    // A draw may go before draws ahead of it when it touches none of their
    // pixels: two draws over different pixels give the same screen in
    // either order. So the draws of a frame are put in four ranks, each in
    // its own order: those the composed picture stands for, those that have
    // settled (held long enough to be worth composing, see SettleFrames),
    // those made last frame too but not settled yet, and new ones (a tile
    // growing amid a board at rest). A draw takes the highest rank of the
    // draws before it whose cells it shares, so draws that overlap keep their
    // order. The picture then stands for the first rank while it holds, and
    // is made again of the first two when it no longer does. Ranks come from
    // a hash of each draw; a collision only misjudges what is worth
    // composing, never the pixels, which rest on the cells each draw can touch.
    const size_t n = _frameOps.size();
    _hashes.resize(n);
    for (size_t i = 0; i < n; ++i) _hashes[i] = DrawHash(_frameOps[i]);
    _settled = 0;
    _ages.clear();
    const Vec2 screen = ScreenSize();
    // What composing the picture again costs, about: a screen of pixels.
    const double composeCost = std::max(1.0, static_cast<double>(screen.x) * screen.y);
    if ((!_lastAges.empty() || !_pictureHashes.empty()) && n > 0) {
        // Each draw's age and box; the pixels of the draws that began
        // holding in the same frame are added up (a board that appeared at
        // once settles as one, not as many small tiles).
        _since.resize(n);
        _boxes.resize(n);
        _boxed.resize(n);
        _groups.clear();
        for (size_t i = 0; i < n; ++i) {
            _since[i] = Since(i);
            _ages.emplace_back(_hashes[i], _since[i]);
            _boxed[i] = Box(_frameOps[i], _boxes[i], true);
            const DrawBox& b = _boxes[i];
            const double area =
                kDrawCost + (_boxed[i] ? static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0) : 0.0);
            // Few frames begin a hold: the groups are searched from the last one.
            auto group = std::find_if(_groups.rbegin(), _groups.rend(),
                                      [since = _since[i]](const auto& g) { return g.first == since; });
            if (group != _groups.rend())
                group->second += area;
            else
                _groups.emplace_back(_since[i], area);
        }
        _rankOfCell.assign(static_cast<size_t>(_cellsX) * _cellsY, 0);
        _rank.assign(n, 0);
        for (auto& boxes : _rankBoxes) boxes.clear();
        bool reorder = false;
        unsigned char highest = 0;
        size_t counts[kRanks] = {};
        for (size_t i = 0; i < n; ++i) {
            unsigned char rank = kRanks - 1;
            const unsigned long long since = _since[i];
            const DrawBox& box = _boxes[i];
            int cx0, cy0, cx1, cy1;
            if (std::binary_search(_pictureHashes.begin(), _pictureHashes.end(), _hashes[i])) {
                rank = 0;
            } else if (since < _frameNumber) {
                auto group = std::find_if(_groups.rbegin(), _groups.rend(),
                                          [since](const auto& g) { return g.first == since; });
                rank = _frameNumber - since + 1 >= SettleFrames(group->second, composeCost) ? 1 : 2;
            }
            if (_boxed[i] && CellSpan(box, cx0, cy0, cx1, cy1)) {
                // The cells tell at once where no draw of a higher rank
                // lies; where one may, the boxes of those draws are asked.
                unsigned char near = 0;
                for (int y = cy0; y <= cy1 && rank < kRanks - 1; ++y) {
                    const unsigned char* row = &_rankOfCell[static_cast<size_t>(y) * _cellsX];
                    for (int x = cx0; x <= cx1; ++x) near = std::max(near, row[x]);
                }
                for (unsigned char higher = kRanks - 1; higher > rank && near > rank; --higher) {
                    const auto& boxes = _rankBoxes[higher - 1];
                    const bool overlaps =
                        boxes.size() > kMaxRankBoxes ||
                        std::any_of(boxes.begin(), boxes.end(), [&box](const DrawBox& b) {
                            return box.x0 < b.x1 && b.x0 < box.x1 && box.y0 < b.y1 && b.y0 < box.y1;
                        });
                    if (overlaps) rank = higher;
                }
                if (rank > 0) {
                    _rankBoxes[rank - 1].push_back(box);
                    for (int y = cy0; y <= cy1; ++y) {
                        unsigned char* row = &_rankOfCell[static_cast<size_t>(y) * _cellsX];
                        for (int x = cx0; x <= cx1; ++x) row[x] = std::max(row[x], rank);
                    }
                }
            }
            _rank[i] = rank;
            ++counts[rank];
            reorder = reorder || rank < highest;
            highest = std::max(highest, rank);
        }
        _settled = counts[0] + counts[1];
        if (reorder) {
            _reordered.clear();
            _reordered.reserve(n);
            size_t next[kRanks] = {}, cover = SIZE_MAX;
            for (size_t rank = 1; rank < kRanks; ++rank) next[rank] = next[rank - 1] + counts[rank - 1];
            for (size_t i = 0; i < n; ++i) {
                const size_t to = next[_rank[i]]++;
                if (i == _coverAt) cover = to;
            }
            for (unsigned char rank = 0; rank < kRanks; ++rank)
                for (size_t i = 0; i < n; ++i)
                    if (_rank[i] == rank) _reordered.push_back(std::move(_frameOps[i]));
            std::swap(_frameOps, _reordered);
            _coverAt = cover;
        }
    } else {
        for (size_t i = 0; i < n; ++i) _ages.emplace_back(_hashes[i], _frameNumber);
    }
    std::swap(_lastAges, _ages);
    _lastAgesSorted = false;
}

unsigned long long Renderer::Since(size_t i) {
    // Frames mostly repeat the draws of the last one in the same order: the
    // draw in the same place is asked first, the others of the last frame
    // (sorted once a frame needs them) after it.
    const unsigned long long hash = _hashes[i];
    if (i < _lastAges.size() && _lastAges[i].first == hash) return _lastAges[i].second;
    if (!_lastAgesSorted) {
        _sortedAges = _lastAges;
        std::sort(_sortedAges.begin(), _sortedAges.end());
        _lastAgesSorted = true;
    }
    auto last = std::lower_bound(_sortedAges.begin(), _sortedAges.end(), std::make_pair(hash, 0ull));
    return last != _sortedAges.end() && last->first == hash ? last->second : _frameNumber;
}

size_t Renderer::SettleFrames(double area, double composeCost) {
    // Composing the picture again costs about a screen of pixels
    // (`composeCost`); drawing draws after it costs their own pixels and
    // about kDrawCost more for each, every frame. Draws that have held for as many frames as it takes their
    // cost to reach the picture's are likely to hold as long again, so they are worth composing; a small one
    // that changes now and then (a clock's text, a bar that drains a pixel every few frames) is cheaper drawn
    // each frame.
    const double frames = composeCost / std::max(area, 1.0);
    return static_cast<size_t>(std::clamp(frames, 2.0, static_cast<double>(kMaxSettleFrames)));
}

void Renderer::SetSdlClip(const SDL_Rect& clip) {
    if (_sdlClipKnown && SameRect(clip, _sdlClip)) return;
    SDL_RenderSetClipRect(Sdl(), clip.w > 0 ? &clip : nullptr);
    _sdlClip = clip;
    _sdlClipKnown = true;
}

void Renderer::Issue(const DrawRecord& op) {
    SDL_Renderer* r = Sdl();
    SetSdlClip(op.clip);
    if (!op.vertices.empty()) {
        if (op.texture) {
            SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(op.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(op.texture, 255);
        }
        SDL_RenderGeometry(r, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()),
                           op.indices.data(), static_cast<int>(op.indices.size()));
        return;
    }
    if (!op.texture) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, Channel(op.tint.r), Channel(op.tint.g), Channel(op.tint.b),
                               Channel(op.tint.a));
        SDL_RenderFillRectF(r, &op.dst);
        return;
    }
    if (op.flat && op.angle == 0) {
        // One colour all over: a fill of it, tinted, covers the same pixels.
        const float ca = ((op.flatColor >> 24) & 0xff) / 255.0f, cr = ((op.flatColor >> 16) & 0xff) / 255.0f,
                    cg = ((op.flatColor >> 8) & 0xff) / 255.0f, cb = (op.flatColor & 0xff) / 255.0f;
        const Uint8 alpha = Channel(ca * op.tint.a);
        SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, Channel(cr * op.tint.r), Channel(cg * op.tint.g), Channel(cb * op.tint.b),
                               alpha);
        SDL_RenderFillRectF(r, &op.dst);
        return;
    }
    if (const Texture* piece = StretchedPiece(op)) {
        // Blended as SDL blends the stretched copy it makes of the part.
        SDL_SetTextureBlendMode(piece->tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(piece->tex, Channel(op.tint.r), Channel(op.tint.g), Channel(op.tint.b));
        SDL_SetTextureAlphaMod(piece->tex, Channel(op.tint.a));
        const SDL_Rect dst{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), piece->w, piece->h};
        SDL_RenderCopy(r, piece->tex, nullptr, &dst);
        return;
    }
    // A texture that covers every pixel, drawn without fading, is copied plainly.
    const bool plain = op.opaque && Channel(op.tint.a) == 255;
    SDL_SetTextureBlendMode(op.texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(op.texture, Channel(op.tint.r), Channel(op.tint.g), Channel(op.tint.b));
    SDL_SetTextureAlphaMod(op.texture, Channel(op.tint.a));
    SDL_RenderCopyExF(r, op.texture, &op.src, &op.dst, op.angle, nullptr,
                      static_cast<SDL_RendererFlip>(op.flip));
}

// SDL's software renderer draws a blended part of a texture at another size
// by stretching the part into a new surface of the drawn size and blending
// that onto the screen. When the same part is drawn at the same size again
// (a panel's sliced pieces while it slides, a frame the composed picture
// does not hold), the stretched copy is kept as a texture of its own and
// blended as it is: the same stretch, the same blend, the same pixels.
// Only a part drawn wholly inside the screen and its clip, on whole pixels,
// unturned, from a texture of four bytes a pixel with alpha qualifies
// (elsewhere SDL cuts or converts the stretch differently), and only the
// second time running it is seen, so that a size on the move is not kept
// frame after frame.
const Texture* Renderer::StretchedPiece(const DrawRecord& op) {
    if (!_platform.SoftwareRendering() || op.opaque || op.angle != 0 || op.flip != SDL_FLIP_NONE)
        return nullptr;
    const SDL_FRect& d = op.dst;
    auto whole = [](float v) { return std::floor(v) == v; };
    if (!whole(d.x) || !whole(d.y) || !whole(d.w) || !whole(d.h)) return nullptr;
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    if (w <= 0 || h <= 0 || (w == op.src.w && h == op.src.h)) return nullptr;
    const Vec2 screen = ScreenSize();
    if (x < 0 || y < 0 || x + w > screen.x || y + h > screen.y) return nullptr;
    const SDL_Rect& c = op.clip;
    if (c.w > 0 && (x < c.x || y < c.y || x + w > c.x + c.w || y + h > c.y + c.h)) return nullptr;
    Uint32 format = 0;
    // Four bytes a pixel with alpha: SDL stretches such a part straight into
    // a surface of the same format.
    if (SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) != 0 ||
        SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format) ||
        format == SDL_PIXELFORMAT_ARGB2101010)
        return nullptr;
    char key[96];
    std::snprintf(key, sizeof key, "%llu|%d,%d,%d,%d|%dx%d", op.textureId, op.src.x, op.src.y, op.src.w,
                  op.src.h, w, h);
    if (const Texture* t = _pieces.Find(key, _frameNumber)) return t;
    if (!_stretchedLast.count(key)) {
        _stretchedNow.insert(key);
        return nullptr;
    }
    // The stretch SDL makes: the part, unblended and unmodulated, linearly
    // scaled into a surface of the drawn size in the texture's format.
    SDL_Renderer* r = Sdl();
    SDL_Texture* piece = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!piece) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, piece) != 0) {
        SDL_DestroyTexture(piece);
        return nullptr;
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(op.texture, 255);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(r, op.texture, &op.src, &all);
    SDL_SetRenderTarget(r, target);
    _sdlClipKnown = false;
    SetSdlClip(op.clip);
    return _pieces.Put(key, Texture{piece, w, h, ++_nextTextureId, false, false, 0}, true, _frameNumber);
}

void Renderer::EndFrameDraws() {
    // The draws reach SDL now, from the last one that hides the whole screen
    // (nothing before it would show), or after the composed picture when
    // the frame begins with the draws it stands for, or all of them on a
    // cleared screen.
    HoistStillDraws();
    const size_t n = _frameOps.size();
    size_t common = 0;
    while (common < n && common < _lastOps.size() && SameDraw(_frameOps[common], _lastOps[common])) ++common;
    size_t held = _composite ? _compositeOps.size() : 0;
    // How many of the picture's draws this frame begins with, from what the
    // last frame matched: up to where this frame leaves the last one it
    // matches the picture as far as the last did, so only where the two
    // part at the same draw are further draws compared.
    size_t pictured = std::min(common, std::min(_lastPictured, held));
    if (common == _lastPictured)
        while (pictured < held && pictured < n && SameDraw(_frameOps[pictured], _compositeOps[pictured]))
            ++pictured;
    // Without a picture, a start that has held for two frames running is
    // composed, before the screen is drawn, which then shows it: its draws
    // are made once, not twice. A picture that still stands for the start
    // grows only by such a run worth the cost of drawing it all again (an
    // eighth of it or more: a board that has just appeared); a few draws
    // that stopped moving are drawn after it meanwhile. A picture that no
    // longer stands for the start of the frame (one of its draws changed: a
    // clock's text, a tile tapped) is made again at once of its draws that
    // held and those that have settled since (see SettleFrames), which lead
    // the frame; the draws that held only for a while are drawn after it,
    // so that a draw that changes every few frames does not have the
    // picture made again each time. When too little of it has settled for
    // that, the picture is made as though there were none.
    size_t compose = 0;
    const bool shown = held > 0 && pictured == held;
    const bool heldTwice = common >= kMinComposed && common == _lastCommon;
    if (held == 0) {
        if (heldTwice) compose = common;
    } else if (shown) {
        if (heldTwice && common >= held + std::max(kMinComposed, held / 8))
            compose = common;
        else if (SettledAfterPicture(held))
            compose = _settled;
    } else if (_settled >= kMinComposed) {
        compose = _settled;
    } else if (heldTwice) {
        compose = common;  // too little has settled to be worth a picture: as without one
    }
    if (compose > 0) {
        Compose(compose);
        held = _composite ? _compositeOps.size() : 0;
        pictured = held;
    }
    const bool showsPicture = held > 0 && pictured == held;
    size_t from = 0;
    if (_coverAt < n && (!showsPicture || _coverAt >= held)) {
        // The cover writes every pixel: no clear needed under it.
        _cleared = true;
        from = _coverAt;
    } else if (showsPicture) {
        ShowComposite();
        from = held;
    }
    ClearScreen();
    for (size_t i = from; i < n; ++i) {
        if (_shown) MarkDirty(_frameOps[i]);
        Issue(_frameOps[i]);
    }
    _issued = n - from;
    _shownLast = _shown && KeepsLastFrame();
    std::swap(_dirty, _dirtyLast);
    _lastCommon = common;
    _lastPictured = pictured;
    std::swap(_lastOps, _frameOps);
    _frameOps.clear();
}

bool Renderer::SettledAfterPicture(size_t held) {
    // Draws that settled after a picture that still holds (tiles grown in
    // after a pair, a label that stopped moving) would be blended after it
    // for as long as it lasts. They join it once they have stayed settled,
    // and so hoisted to just after it, for as many frames running as their
    // pixels take to cost a screen's: a draw that a moving one passes over
    // now and then is settled only between its passes, and joining it each
    // time would have the picture made again each pass.
    if (_settled <= held) {
        _settledAfter = _settledAfterFrames = 0;
        return false;
    }
    if (_settled != _settledAfter) {
        _settledAfter = _settled;
        _settledAfterFrames = 0;
    }
    ++_settledAfterFrames;
    double area = 0;
    for (size_t i = held; i < _settled; ++i) {
        DrawBox box;
        area +=
            kDrawCost +
            (Box(_frameOps[i], box, true) ? static_cast<double>(box.x1 - box.x0) * (box.y1 - box.y0) : 0.0);
    }
    const Vec2 screen = ScreenSize();
    const double composeCost = std::max(1.0, static_cast<double>(screen.x) * screen.y);
    if (_settledAfterFrames < SettleFrames(area, composeCost)) return false;
    _settledAfter = _settledAfterFrames = 0;
    return true;
}

bool Renderer::KeepsLastFrame() const {
    // The off-screen surface, and a window drawn by SDL's software renderer
    // (its pixels live in the window's surface, which a present copies to
    // the display and leaves as it was), still hold the last frame when the
    // next is drawn. The back buffer of a hardware renderer is undefined
    // after a present, so there the whole picture is copied every frame.
    return _platform.Headless() || _platform.SoftwareRendering();
}

void Renderer::Compose(size_t count) {
    SDL_Renderer* r = Sdl();
    Vec2 size = ScreenSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return;
    if (_composite && (_compositeW != w || _compositeH != h)) DropComposite();
    if (!_composite) {
        // Off screen, the picture takes the format of the screen's surface, so
        // that showing it is a plain copy of rows.
        // So does a window drawn in software, in the format of the window's surface.
        Uint32 format = _platform.Headless() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        if (!_platform.Headless() && _platform.SoftwareRendering()) {
            const Uint32 window = SDL_GetWindowPixelFormat(_platform.Window());
            if (window == SDL_PIXELFORMAT_RGB888 || window == SDL_PIXELFORMAT_ARGB8888) format = window;
        }
        _composite = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!_composite) return;
        _compositeW = w;
        _compositeH = h;
    }
    _compositeOps.clear();
    if (SDL_SetRenderTarget(r, _composite) != 0) {
        DropComposite();
        return;
    }
    _sdlClipKnown = false;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b), 255);
    SDL_RenderClear(r);
    // From the last draw of the picture that hides the whole screen.
    size_t from = 0;
    for (size_t i = count; i-- > 0;)
        if (Covers(_frameOps[i])) {
            from = i;
            break;
        }
    for (size_t i = from; i < count; ++i) Issue(_frameOps[i]);
    SDL_SetRenderTarget(r, nullptr);
    _sdlClipKnown = false;
    _compositeOps.assign(_frameOps.begin(), _frameOps.begin() + static_cast<std::ptrdiff_t>(count));
    _pictureHashes.clear();
    for (const DrawRecord& op : _compositeOps) _pictureHashes.push_back(DrawHash(op));
    std::sort(_pictureHashes.begin(), _pictureHashes.end());
    _compositeClear = clearColor;
    _shownLast = false;
}

void Renderer::DropComposite() {
    if (_composite) SDL_DestroyTexture(_composite);
    _composite = nullptr;
    _compositeOps.clear();
    _lastPictured = 0;
    _pictureHashes.clear();
    _shownLast = false;
}

void Renderer::PresentFrame() {
    // A frame that showed the picture with only last frame's later draws
    // copied back differs from the frame shown before it only in those cells
    // and in the cells of its own later draws (now in `_dirtyLast`): a window
    // that can show a part of its surface is given just those.
    if (!_partial || !_shownBefore || _platform.Headless()) {
        _platform.Present();
    } else {
        _rects.clear();
        const int w = static_cast<int>(ScreenSize().x), h = static_cast<int>(ScreenSize().y);
        for (int y = 0; y < _cellsY; ++y) {
            const size_t row = static_cast<size_t>(y) * _cellsX;
            for (int x = 0; x < _cellsX;) {
                if (!_dirty[row + x] && !_dirtyLast[row + x]) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < _cellsX && (_dirty[row + x] || _dirtyLast[row + x])) ++x;
                SDL_Rect rect{x0 * kCell, y * kCell, std::min(x * kCell, w) - x0 * kCell,
                              std::min((y + 1) * kCell, h) - y * kCell};
                // One rectangle for a run that repeats the row above.
                if (!_rects.empty() && _rects.back().x == rect.x && _rects.back().w == rect.w &&
                    _rects.back().y + _rects.back().h == rect.y)
                    _rects.back().h += rect.h;
                else
                    _rects.push_back(rect);
            }
        }
        _platform.PresentRects(_rects);
    }
    _shownBefore = true;
}

}  // namespace engine
