// The renderer's sprites: sprite names checked and found on disk, SVG
// rasterised at the size asked for (here, from the raster cache of the data
// folder, or on the raster worker) and kept in the sprite cache. One of the
// files of Renderer (see Renderer.cpp for the others).
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A sprite name is a relative path of plain components below the assets
// folder: no root, no "." or "..", no empty parts, no backslashes or
// control characters.
bool PlainRelativePath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "the name is empty";
        return false;
    }
    if (path.front() == '/') {
        why = "it is an absolute path";
        return false;
    }
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            why = "it holds a backslash or a control character";
            return false;
        }
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            why = "it has an empty, '.' or '..' part";
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The SVG text with its root element set to exactly w × h and told to stretch
// its view box over it. The rasteriser keeps a picture's shape (it scales by
// the smaller ratio), so asking it for another shape needs the picture to say
// so itself. Returns the text unchanged when the root element cannot be read.
std::string StretchedSvg(const std::string& svg, int w, int h) {
    size_t open = std::string::npos;
    for (size_t at = svg.find("<svg"); at != std::string::npos; at = svg.find("<svg", at + 1)) {
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/') {
            open = at;
            break;
        }
    }
    if (open == std::string::npos) return svg;
    // Attributes up to the end of the tag, quotes respected.
    size_t i = open + 4;
    std::string kept, width, height;
    bool hasViewBox = false;
    while (i < svg.size()) {
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size()) return svg;
        if (svg[i] == '>' || svg[i] == '/') break;
        size_t nameStart = i;
        while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) &&
               svg[i] != '>')
            ++i;
        std::string name = svg.substr(nameStart, i - nameStart);
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size() || svg[i] != '=') return svg;
        ++i;
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return svg;
        char quote = svg[i];
        size_t valueEnd = svg.find(quote, i + 1);
        if (valueEnd == std::string::npos) return svg;
        std::string value = svg.substr(i + 1, valueEnd - i - 1);
        std::string whole = svg.substr(nameStart, valueEnd + 1 - nameStart);
        i = valueEnd + 1;
        if (name == "width")
            width = value;
        else if (name == "height")
            height = value;
        else if (name == "preserveAspectRatio")
            continue;
        else {
            if (name == "viewBox") hasViewBox = true;
            kept += " " + whole;
        }
    }
    if (i >= svg.size()) return svg;
    std::string extra;
    if (!hasViewBox) {
        // Without a view box the content is in the units of width and height.
        char* end = nullptr;
        double ow = std::strtod(width.c_str(), &end);
        bool okW = end != width.c_str() && (std::string(end).empty() || std::string(end) == "px");
        double oh = std::strtod(height.c_str(), &end);
        bool okH = end != height.c_str() && (std::string(end).empty() || std::string(end) == "px");
        if (!okW || !okH || ow <= 0 || oh <= 0) return svg;
        extra = " viewBox=\"0 0 " + std::to_string(ow) + " " + std::to_string(oh) + "\"";
    }
    return svg.substr(0, open) + "<svg" + kept + extra + " width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" preserveAspectRatio=\"none\"" + svg.substr(i);
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// The id of the placeholder, whichever SDL texture holds it.
constexpr unsigned long long kPlaceholderId = 1;

// What a raster costs in units of the frame's budget besides its pixels
// (reading the SVG).
constexpr long kRasterCost = 24000;

}  // namespace

// ---- sprites ----

std::optional<std::filesystem::path> Renderer::ResolveSprite(std::string_view path, std::string& why) const {
    if (!PlainRelativePath(path, why)) return std::nullopt;
    std::filesystem::path root = Engine::Current().Options().assetsDir;
    std::filesystem::path full = root / std::filesystem::path(std::string(path));
    // A symbolic link may still lead out of the folder: compare the real places.
    std::error_code ec;
    auto realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) realRoot = root;
    for (const char* ext : {".svg", ".png"}) {
        auto candidate = full;
        candidate += ext;
        if (!std::filesystem::exists(candidate, ec)) continue;
        auto real = std::filesystem::weakly_canonical(candidate, ec);
        if (ec) continue;
        auto rel = real.lexically_relative(realRoot);
        if (rel.empty() || *rel.begin() == "..") {
            why = "it leads out of the assets folder";
            return std::nullopt;
        }
    }
    return full;
}

Renderer::SourceFile& Renderer::Source(std::string_view path) {
    std::string key(path);
    if (auto it = _sources.find(key); it != _sources.end()) return it->second;
    SourceFile& src = _sources[key];
    std::string why;
    auto full = ResolveSprite(path, why);
    if (!full) {
        ReportOnce("refused:" + key, "refused sprite '" + key + "': " + why);
        return src;
    }
    std::error_code ec;
    auto svg = *full;
    svg += ".svg";
    auto png = *full;
    png += ".png";
    if (std::filesystem::is_regular_file(svg, ec) && ReadFile(svg, src.bytes)) {
        src.exists = true;
        src.svg = true;
        src.file = svg;
    } else if (std::filesystem::is_regular_file(png, ec)) {
        src.exists = true;
        src.file = png;
    } else {
        ReportOnce("missing:" + key, "missing sprite '" + key + "' (no " + svg.string() + " or .png)");
    }
    return src;
}

bool Renderer::HasSprite(std::string_view path) {
    return Source(path).exists;
}

std::optional<Vec2> Renderer::SpriteNaturalSize(std::string_view path) {
    const SourceFile& src = Source(path);
    if (!src.exists) return std::nullopt;
    if (src.naturalSize) return src.naturalSize;
    SDL_Surface* s = nullptr;
    if (src.svg) {
        SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
        if (rw) {
            s = IMG_LoadSVG_RW(rw);
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(src.file.string().c_str());
    }
    if (!s) {
        ReportOnce("unreadable:" + std::string(path),
                   "cannot read sprite '" + std::string(path) + "': " + IMG_GetError());
        return std::nullopt;
    }
    Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    _sources[std::string(path)].naturalSize = size;
    return size;
}

SDL_Texture* Renderer::Placeholder() {
    if (_placeholder) return _placeholder;
    // A magenta checker that no real sprite looks like, kept sharp when stretched.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            Uint32 c = ((x + y) % 2) ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                     : SDL_MapRGBA(s->format, 120, 0, 120, 255);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
        }
    _placeholder = SDL_CreateTextureFromSurface(Sdl(), s);
    SDL_FreeSurface(s);
    if (_placeholder) {
        SDL_SetTextureBlendMode(_placeholder, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_placeholder, SDL_ScaleModeNearest);
    }
    return _placeholder;
}

namespace {

// Whether every pixel of the surface is fully covered.
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Whether every pixel of the surface is the same, and which (0xAARRGGBB).
bool Flat(SDL_Surface* s, unsigned int& color) {
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) || s->w <= 0 || s->h <= 0) return false;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != first) return false;
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, s->format, &r, &g, &b, &a);
    color = (static_cast<unsigned int>(a) << 24) | (r << 16) | (g << 8) | b;
    return true;
}

// What a fresh raster is (opaque, flat), and the raster in the format its
// texture takes: an opaque picture goes without an alpha channel, so that
// faded it is blended by one alpha for the whole picture, which SDL does much
// faster.
RasterCache::Raster Prepare(SDL_Surface* surface) {
    RasterCache::Raster raster;
    raster.opaque = Opaque(surface);
    raster.flat = Flat(surface, raster.flatColor);
    if (raster.opaque && surface->format->Amask) {
        if (SDL_Surface* plain = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(surface);
            surface = plain;
        }
    }
    raster.surface = surface;
    return raster;
}

}  // namespace

const Texture* Renderer::MakeTexture(TextureCache& cache, const std::string& key, SDL_Surface* surface) {
    return MakeTexture(cache, key, Prepare(surface));
}

const Texture* Renderer::MakeTexture(TextureCache& cache, const std::string& key,
                                     const RasterCache::Raster& raster) {
    SDL_Surface* surface = raster.surface;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(Sdl(), surface);
    Texture t{tex, surface->w, surface->h, ++_nextTextureId, raster.opaque, raster.flat, raster.flatColor};
    SDL_FreeSurface(surface);
    return Keep(cache, key, t);
}

const Texture* Renderer::Keep(TextureCache& cache, const std::string& key, Texture texture) {
    if (!texture.tex) return nullptr;
    SDL_SetTextureBlendMode(texture.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.tex, SDL_ScaleModeLinear);
    return cache.Put(key, texture, true, _frameNumber);
}

namespace {

std::string SpriteKey(std::string_view path, int w, int h) {
    return std::string(path) + '|' + std::to_string(w) + 'x' + std::to_string(h);
}

// The sprite's preview (see Renderer::kPreviewArea): one per sprite, of
// whichever size came first.
std::string PreviewKey(std::string_view path) {
    return std::string(path) + "|preview";
}

// How much smaller than the real raster a preview is made, in each direction.
constexpr int kPreviewDivisor = 4;

// The rung of a ladder of sizes (16 px times powers of the fourth root of
// two, about 19% apart) at or above v.
int LadderSize(int v) {
    double rung = 16;
    while (rung < v - 1e-3) rung *= 1.189207115;
    return std::min(Renderer::kMaxTextureSide, static_cast<int>(std::ceil(rung - 1e-6)));
}

}  // namespace

const Texture* Renderer::Sprite(std::string_view path, int widthPx, int heightPx, bool sizeChanging) {
    widthPx = std::clamp(widthPx, 1, kMaxTextureSide);
    heightPx = std::clamp(heightPx, 1, kMaxTextureSide);
    std::string key = SpriteKey(path, widthPx, heightPx);
    if (const Texture* t = _sprites.Find(key, _frameNumber)) return t;

    SourceFile& src = Source(path);
    if (src.exists && !src.svg) {
        // A bitmap has one size of its own; drawing stretches it.
        std::string pngKey = std::string(path) + "|png";
        if (const Texture* t = _sprites.Find(pngKey, _frameNumber)) return t;
        if (SDL_Surface* s = IMG_Load(src.file.string().c_str()))
            if (const Texture* t = MakeTexture(_sprites, pngKey, s)) return t;
        ReportOnce("unreadable:" + std::string(path),
                   "cannot read sprite '" + std::string(path) + "': " + IMG_GetError());
    } else if (src.exists) {
        if (!sizeChanging) return Rasterise(src, path, widthPx, heightPx);
        // The size is on the move: a larger raster of about the same shape
        // does, the smallest such; otherwise the next rung of the ladder.
        const float shape = static_cast<float>(widthPx) / heightPx;
        const Texture* best = nullptr;
        for (auto [w, h] : src.sizes) {
            if (w < widthPx || h < heightPx || std::fabs(static_cast<float>(w) / h / shape - 1) > 0.2f)
                continue;
            if (best && static_cast<long>(w) * h >= static_cast<long>(best->w) * best->h) continue;
            if (const Texture* t = _sprites.Find(SpriteKey(path, w, h), _frameNumber)) best = t;
        }
        if (best) return best;
        int w = LadderSize(widthPx), h = LadderSize(heightPx);
        if (const Texture* t = _sprites.Find(SpriteKey(path, w, h), _frameNumber)) return t;
        return Rasterise(src, path, w, h);
    }
    return _sprites.Put(key, Texture{Placeholder(), widthPx, heightPx, kPlaceholderId, false, false, 0},
                        false, _frameNumber);
}

const Texture* Renderer::Sprite(SpriteHandle& handle, std::string_view path, int widthPx, int heightPx,
                                bool sizeChanging) {
    widthPx = std::clamp(widthPx, 1, kMaxTextureSide);
    heightPx = std::clamp(heightPx, 1, kMaxTextureSide);
    if (!sizeChanging && handle.w == widthPx && handle.h == heightPx && handle.path == path)
        if (const Texture* t = _sprites.Touch(handle.held, _frameNumber)) return t;
    const Texture* t = Sprite(path, widthPx, heightPx, sizeChanging);
    handle.held = {};
    // Only the exact raster is held: one on the move is looked up again.
    if (!sizeChanging) _sprites.Find(SpriteKey(path, widthPx, heightPx), _frameNumber, &handle.held);
    handle.path.assign(path);
    handle.w = widthPx;
    handle.h = heightPx;
    return t;
}

// ---- rasterising ----

namespace {

// Rasterises `svg` at exactly w × h (null surface, with the reason, on failure).
RasterWorker::Result RasteriseSvg(const std::string& svg, int w, int h) {
    std::string sized = StretchedSvg(svg, w, h);
    SDL_Surface* s = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()))) {
        s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    }
    if (!s) return {{}, IMG_GetError()};
    return {Prepare(s), {}};
}

}  // namespace

void Renderer::SetOffThreadRasters(bool on) {
    if (!on) {
        _worker.reset();
    } else if (!_worker && RasterWorker::Supported()) {
        _worker = std::make_unique<RasterWorker>();
    }
}

void Renderer::FinishRasters() {
    if (_worker) _worker->Finish();
}

const Texture* Renderer::Rasterise(SourceFile& src, std::string_view path, int widthPx, int heightPx) {
    std::string key = SpriteKey(path, widthPx, heightPx);
    const std::filesystem::path kept = RasterCache::File(src.bytes, widthPx, heightPx);
    const bool offThread = _worker && _inFrame && _budget;
    if (_worker && _worker->Has(key)) {
        // Being made on the worker: taken once done; waited for when the
        // frame must be whole (or there is no frame).
        auto result = offThread ? _worker->Take(key) : _worker->Wait(key);
        if (result) return Made(src, path, widthPx, heightPx, std::move(*result));
        if (offThread) return StandIn(src, path, widthPx, heightPx);
        // Dropped before it was asked for again: made here.
    }
    if (auto raster = kept.empty() ? std::nullopt
                                   : RasterCache::ReadTexture(Sdl(), kept, src.bytes, widthPx, heightPx)) {
        const Texture* made = Keep(_sprites, key,
                                   {raster->texture, widthPx, heightPx, ++_nextTextureId, raster->opaque,
                                    raster->flat, raster->flatColor});
        if (made) return Made(src, path, widthPx, heightPx, {});
    }
    const long area = static_cast<long>(widthPx) * heightPx;
    // Before anything is shown, a picture smaller than a screen does not
    // wait behind another on the one worker: the frame makes it itself.
    const bool queuedBehind = _presented == 0 && area < kPreviewArea && offThread && _worker->Busy();
    if (offThread && area >= kOffThreadArea && !queuedBehind) {
        if (area >= kPreviewArea && src.sizes.empty()) PostPreview(src, path, widthPx, heightPx);
        // The job holds copies of what it needs: it may outlive the renderer.
        _worker->Post(
            key,
            [svg = src.bytes, widthPx, heightPx, kept] {
                RasterWorker::Result result = RasteriseSvg(svg, widthPx, heightPx);
                if (result.raster.surface) RasterCache::Write(kept, svg, result.raster);
                return result;
            },
            std::string(path));
        return StandIn(src, path, widthPx, heightPx);
    }
    if (!Charge(kRasterCost + area)) return nullptr;
    RasterWorker::Result result = RasteriseSvg(src.bytes, widthPx, heightPx);
    if (result.raster.surface) RasterCache::Write(kept, src.bytes, result.raster);
    return Made(src, path, widthPx, heightPx, std::move(result));
}

const Texture* Renderer::Made(SourceFile& src, std::string_view path, int widthPx, int heightPx,
                              RasterWorker::Result result) {
    std::string key = SpriteKey(path, widthPx, heightPx);
    const Texture* made = _sprites.Find(key, _frameNumber);
    if (made && result.raster.surface) SDL_FreeSurface(result.raster.surface);
    if (!made && result.raster.surface) made = MakeTexture(_sprites, key, result.raster);
    if (made) {
        // A preview has done its part once a real raster is in.
        const std::string previewKey = PreviewKey(path);
        if (_sprites.Find(previewKey, _frameNumber)) _retired.push_back(previewKey);
        if (_worker)
            if (auto unused = _worker->Take(previewKey))
                if (unused->raster.surface) SDL_FreeSurface(unused->raster.surface);
        std::erase(src.sizes, std::make_pair(widthPx, heightPx));
        src.sizes.emplace_back(widthPx, heightPx);
        if (src.sizes.size() > 24) src.sizes.erase(src.sizes.begin());
        return made;
    }
    ReportOnce("unreadable:" + std::string(path), "cannot rasterise sprite '" + std::string(path) + "': " +
                                                      (result.error.empty() ? "unknown" : result.error));
    return _sprites.Put(key, Texture{Placeholder(), widthPx, heightPx, kPlaceholderId, false, false, 0},
                        false, _frameNumber);
}

void Renderer::PostPreview(const SourceFile& src, std::string_view path, int widthPx, int heightPx) {
    const int w = std::max(1, widthPx / kPreviewDivisor), h = std::max(1, heightPx / kPreviewDivisor);
    // Posted first, so that it comes before the real raster; never kept on
    // disk (the next run has the real one).
    _worker->Post(
        PreviewKey(path), [svg = src.bytes, w, h] { return RasteriseSvg(svg, w, h); }, PreviewKey(path));
}

const Texture* Renderer::StandIn(SourceFile& src, std::string_view path, int widthPx, int heightPx) {
    // The raster of this sprite made last, at whatever size (the window's
    // size before a resize), stretched, else its preview once made; such a
    // frame is not the finished picture, but has every picture in.
    for (auto it = src.sizes.rbegin(); it != src.sizes.rend(); ++it)
        if (it->first != widthPx || it->second != heightPx)
            if (const Texture* t = _sprites.Find(SpriteKey(path, it->first, it->second), _frameNumber)) {
                _stoodIn = true;
                return t;
            }
    const std::string previewKey = PreviewKey(path);
    const Texture* preview = _sprites.Find(previewKey, _frameNumber);
    if (!preview && _worker)
        if (auto result = _worker->Take(previewKey)) {
            if (result->raster.surface) preview = MakeTexture(_sprites, previewKey, result->raster);
        }
    if (preview) {
        _stoodIn = true;
        return preview;
    }
    // Nothing to draw in its place yet: the picture is left out.
    _leftOut = true;
    return nullptr;
}

}  // namespace engine
