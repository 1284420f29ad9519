// Frame drawing, the sprite and text caches, clipping and screenshots.
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

constexpr int kMaxTextureSide = 8192;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

bool Finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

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

}  // namespace

Renderer::Renderer()
    : _platform(Engine::Current().Get<Platform>()),
      _sprites(128u << 20, 4096),
      _texts(32u << 20, 2048),
      _pieces(16u << 20, 256),
      _layers{"Background", "Default", "Tiles", "Effects", "Top"} {
    if (TTF_Init() == 0)
        _ttfReady = true;
    else
        std::fprintf(stderr, "render: cannot start the font library: %s\n", TTF_GetError());
    AddPass(0, "world", [](Renderer& r) { SpriteRenderer::DrawWorld(r, SpriteRenderer::Part::UnderUi); });
    // Between the user interface's two passes (100 and 200, see UiSystem).
    AddPass(150, "world top",
            [](Renderer& r) { SpriteRenderer::DrawWorld(r, SpriteRenderer::Part::TopLayer); });
}

Renderer::~Renderer() {
    DropTextures();
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

SDL_Renderer* Renderer::Sdl() const {
    return _platform.Renderer();
}

void Renderer::DropTextures() {
    DropComposite();
    _frameOps.clear();
    _lastOps.clear();
    _lastHashes.clear();
    _sprites.Clear();
    _texts.Clear();
    _pieces.Clear();
    _stretchedLast.clear();
    _stretchedNow.clear();
    if (_placeholder) SDL_DestroyTexture(_placeholder);
    _placeholder = nullptr;
}

void Renderer::OnPhase(Phase phase) {
    if (phase == Phase::Render) RenderFrame();
}

void Renderer::ReportOnce(const std::string& key, const std::string& message) {
    if (_reported.insert(key).second) std::fprintf(stderr, "render: %s\n", message.c_str());
}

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

// The id of the placeholder, whichever SDL texture holds it.
constexpr unsigned long long kPlaceholderId = 1;

}  // namespace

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
namespace {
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

// The rung of a ladder of sizes (16 px times powers of the fourth root of
// two, about 19% apart) at or above v.
int LadderSize(int v) {
    double rung = 16;
    while (rung < v - 1e-3) rung *= 1.189207115;
    return std::min(kMaxTextureSide, static_cast<int>(std::ceil(rung - 1e-6)));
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

// ---- the frame's budget ----

namespace {

// What work costs in units of the budget (about a pixel of SVG each): a
// raster besides its pixels (reading the SVG), opening the font at a size
// and loading its glyphs there, measuring a line with glyphs loaded, and the
// pixels of a rendered text for each unit.
constexpr long kRasterCost = 24000;
constexpr long kFontCost = 16000;
constexpr long kMeasureCost = 4000;
constexpr long kTextPixelsPerUnit = 3;

}  // namespace

bool Renderer::Charge(long cost) {
    if (!_inFrame || !_budget) return true;
    if (_madeCost > 0 && _madeCost + cost > kFrameBudget) {
        // Spent: whatever else is new waits too (Deferring says so).
        _madeCost = std::max(_madeCost, kFrameBudget);
        _leftOut = true;
        return false;
    }
    _madeCost += cost;
    return true;
}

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
    if (offThread && static_cast<long>(widthPx) * heightPx >= kOffThreadArea) {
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
    if (!Charge(kRasterCost + static_cast<long>(widthPx) * heightPx)) return nullptr;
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

const Texture* Renderer::StandIn(SourceFile& src, std::string_view path, int widthPx, int heightPx) {
    // Counts as leaving the raster out: the frame is not the finished picture.
    _leftOut = true;
    // The raster of this sprite made last, at whatever size (the window's
    // size before a resize), stretched; nothing when there is none yet.
    for (auto it = src.sizes.rbegin(); it != src.sizes.rend(); ++it)
        if (it->first != widthPx || it->second != heightPx)
            if (const Texture* t = _sprites.Find(SpriteKey(path, it->first, it->second), _frameNumber))
                return t;
    return nullptr;
}

// ---- text ----

void Renderer::FindFonts() {
    _fontsSearched = true;
    const char* names[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    std::vector<std::filesystem::path> dirs = {
        Engine::Current().Options().assetsDir / "Fonts",
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/dejavu",
        "/usr/share/fonts/TTF",
        "/usr/local/share/fonts",
    };
    std::error_code ec;
    for (int i = 0; i < 2; ++i) {
        for (auto& d : dirs)
            if (std::filesystem::is_regular_file(d / names[i], ec)) {
                _fontFiles[i] = d / names[i];
                break;
            }
        if (_fontFiles[i]) continue;
        // Other layouts: look through the font folders for the file name.
        for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
            std::filesystem::recursive_directory_iterator it(
                root, std::filesystem::directory_options::skip_permission_denied, ec),
                end;
            for (; !ec && it != end; it.increment(ec))
                if (it->path().filename() == names[i]) {
                    _fontFiles[i] = it->path();
                    break;
                }
            if (_fontFiles[i]) break;
        }
    }
    if (!_fontFiles[0])
        std::fprintf(stderr,
                     "render: cannot find the font DejaVuSans.ttf (looked in %s/Fonts and /usr/share/fonts); "
                     "texts are not drawn. Install the Debian package fonts-dejavu-core.\n",
                     Engine::Current().Options().assetsDir.string().c_str());
}

TTF_Font* Renderer::Font(int sizePx, bool bold) {
    if (!_ttfReady) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1000);
    auto key = std::make_pair(sizePx, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    if (!_fontsSearched) FindFonts();
    TTF_Font* font = nullptr;
    const auto& file = (bold && _fontFiles[1]) ? _fontFiles[1] : _fontFiles[0];
    if (file) {
        font = TTF_OpenFont(file->string().c_str(), sizePx);
        if (!font)
            ReportOnce("font:" + file->string(),
                       "cannot open the font " + file->string() + ": " + TTF_GetError());
        else if (bold && !_fontFiles[1])
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    _fonts[key] = font;
    return font;
}

const Texture* Renderer::Text(const TextStyle& style, const std::string& utf8, int wrapWidthPx) {
    if (utf8.empty()) return nullptr;
    wrapWidthPx = std::max(0, wrapWidthPx);
    std::string key = std::to_string(std::clamp(style.sizePx, 1, 1000)) + (style.bold ? "b" : "r") +
                      std::to_string(static_cast<int>(style.align)) + '|' + std::to_string(wrapWidthPx) +
                      '|' + utf8;
    if (const Texture* t = _texts.Find(key, _frameNumber)) return t;
    // The cost is known once the text is rendered: a text goes while the
    // budget is not spent yet.
    if (Deferring()) {
        _leftOut = true;
        return nullptr;
    }
    const bool fresh = !_fonts.count({std::clamp(style.sizePx, 1, 1000), style.bold});
    TTF_Font* font = Font(style.sizePx, style.bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, style.align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : style.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidthPx));
    if (!s) {
        ReportOnce("text:" + utf8.substr(0, 40),
                   "cannot render the text '" + utf8.substr(0, 40) + "': " + TTF_GetError());
        return nullptr;
    }
    if (_inFrame && _budget)
        _madeCost += (fresh ? kFontCost : 0) + static_cast<long>(s->w) * s->h / kTextPixelsPerUnit;
    if (s->w > kMaxTextureSide || s->h > kMaxTextureSide) {
        SDL_FreeSurface(s);
        ReportOnce("text:" + utf8.substr(0, 40),
                   "the text '" + utf8.substr(0, 40) + "...' is too large to draw");
        return nullptr;
    }
    return MakeTexture(_texts, key, s);
}

std::optional<Vec2> Renderer::TextSize(const TextStyle& style, const std::string& utf8, int wrapWidthPx) {
    if (utf8.empty()) return Vec2{0, 0};
    const bool fresh = !_fonts.count({std::clamp(style.sizePx, 1, 1000), style.bold});
    if (!Charge(kMeasureCost + (fresh ? kFontCost : 0))) return std::nullopt;
    TTF_Font* font = Font(style.sizePx, style.bold);
    if (!font) return std::nullopt;
    int w = 0, h = 0;
    // One line (no break, narrower than the wrap) measures as it renders;
    // anything else is rendered to be measured.
    if (utf8.find('\n') == std::string::npos && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 &&
        (wrapWidthPx <= 0 || w <= wrapWidthPx))
        return Vec2{static_cast<float>(w), static_cast<float>(h)};
    const Texture* t = Text(style, utf8, wrapWidthPx);
    if (!t) return std::nullopt;
    return Vec2{static_cast<float>(t->w), static_cast<float>(t->h)};
}

int Renderer::LineHeight(const TextStyle& style) {
    if (_inFrame && _budget && !_fonts.count({std::clamp(style.sizePx, 1, 1000), style.bold}))
        _madeCost += kFontCost;
    TTF_Font* font = Font(style.sizePx, style.bold);
    return font ? TTF_FontLineSkip(font) : style.sizePx;
}

// ---- drawing ----

void Renderer::DrawTexture(const Texture* texture, Rect dstPx, Color tint, float angleDeg,
                           std::optional<Rect> srcFraction) {
    if (!texture || !texture->tex || _clipEmpty || !Finite(dstPx) || dstPx.w <= 0 || dstPx.h <= 0) return;
    if (tint.a <= 0) return;
    SDL_Rect src{0, 0, texture->w, texture->h};
    if (srcFraction) {
        Rect f = *srcFraction;
        int x0 = static_cast<int>(std::lround(Clamp01(f.x) * texture->w));
        int y0 = static_cast<int>(std::lround(Clamp01(f.y) * texture->h));
        int x1 = static_cast<int>(std::lround(Clamp01(f.x + f.w) * texture->w));
        int y1 = static_cast<int>(std::lround(Clamp01(f.y + f.h) * texture->h));
        if (x1 <= x0 || y1 <= y0) return;
        src = {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_FRect dst{dstPx.x, dstPx.y, dstPx.w, dstPx.h};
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
    for (int i : indices)
        if (i < 0 || i >= n) {
            ReportOnce("geometry", "DrawGeometry: an index is out of range; nothing drawn");
            return;
        }
    int count = static_cast<int>(indices.size() / 3 * 3);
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
    if (style.align == Align::Center) x = box.x + (box.w - t->w) * 0.5f;
    if (style.align == Align::Right) x = box.x + box.w - t->w;
    float y = box.y + (box.h - t->h) * 0.5f;
    Color tint = style.color;
    tint.a *= alpha;
    DrawTexture(t, {std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)}, tint);
}

namespace {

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
    // either order. So the draws of a frame are put in three ranks, each in
    // its own order: those the composed picture stands for, those made last
    // frame too, and new ones (a tile growing amid a board at rest). A draw
    // takes the highest rank of the draws before it whose cells it shares,
    // so draws that overlap keep their order. The picture then stands for the
    // first rank while it holds, and still draws it lacks are composed into
    // it once they have held for two frames. Ranks come from a hash of each
    // draw; a collision only misjudges what is worth composing, never the
    // pixels, which rest on the cells each draw can touch.
    const size_t n = _frameOps.size();
    _hashes.resize(n);
    for (size_t i = 0; i < n; ++i) _hashes[i] = DrawHash(_frameOps[i]);
    _stable = 0;
    if ((!_lastHashes.empty() || !_pictureHashes.empty()) && n > 0) {
        _rankOfCell.assign(static_cast<size_t>(_cellsX) * _cellsY, 0);
        _rank.assign(n, 0);
        _rankBoxes[0].clear();
        _rankBoxes[1].clear();
        bool reorder = false;
        unsigned char highest = 0;
        size_t counts[3] = {0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
            unsigned char rank = 2;
            if (std::binary_search(_pictureHashes.begin(), _pictureHashes.end(), _hashes[i]))
                rank = 0;
            else if (std::binary_search(_lastHashes.begin(), _lastHashes.end(), _hashes[i]))
                rank = 1;
            DrawBox box;
            int cx0, cy0, cx1, cy1;
            if (Box(_frameOps[i], box, true) && CellSpan(box, cx0, cy0, cx1, cy1)) {
                // The cells tell at once where no draw of a higher rank
                // lies; where one may, the boxes of those draws are asked.
                unsigned char near = 0;
                for (int y = cy0; y <= cy1 && rank < 2; ++y) {
                    const unsigned char* row = &_rankOfCell[static_cast<size_t>(y) * _cellsX];
                    for (int x = cx0; x <= cx1; ++x) near = std::max(near, row[x]);
                }
                for (unsigned char higher = 2; higher > rank && near > rank; --higher) {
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
        _stable = counts[0] + counts[1];
        if (reorder) {
            _reordered.clear();
            _reordered.reserve(n);
            size_t next[3] = {0, counts[0], counts[0] + counts[1]}, cover = SIZE_MAX;
            for (size_t i = 0; i < n; ++i) {
                const size_t to = next[_rank[i]]++;
                if (i == _coverAt) cover = to;
            }
            for (unsigned char rank = 0; rank < 3; ++rank)
                for (size_t i = 0; i < n; ++i)
                    if (_rank[i] == rank) _reordered.push_back(std::move(_frameOps[i]));
            std::swap(_frameOps, _reordered);
            _coverAt = cover;
        }
    }
    _lastHashes = _hashes;
    std::sort(_lastHashes.begin(), _lastHashes.end());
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
    // A start that has held for two frames running, and that the picture
    // does not already stand for (other draws, or the same number of draws
    // of which some changed: a clock's text), is composed anew, before the
    // screen is drawn, which then shows it: its draws are made once, not twice.
    // A picture that no longer stands for the start of the frame (one of its
    // draws changed) is made again at once of the draws that have held
    // since the last frame, which lead the frame.
    // A picture that still stands for the start grows only by a run of draws
    // worth the cost of drawing it all again (an eighth of it or more); a
    // few draws that stopped moving are drawn after it meanwhile.
    size_t compose = 0;
    const bool shown = held > 0 && pictured == held;
    if (common >= kMinComposed && common == _lastCommon && (common != held || !shown) &&
        (!shown || common < held || common - held >= std::max(kMinComposed, held / 8)))
        compose = common;
    else if (held > 0 && pictured != held && _stable >= kMinComposed)
        compose = _stable;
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

// ---- clipping ----

void Renderer::PushClip(Rect px) {
    SDL_Rect r{0, 0, 0, 0};
    if (Finite(px)) {
        int x0 = static_cast<int>(std::floor(px.x)), y0 = static_cast<int>(std::floor(px.y));
        int x1 = static_cast<int>(std::ceil(px.x + px.w)), y1 = static_cast<int>(std::ceil(px.y + px.h));
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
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

void Renderer::ApplyClip() {
    // An empty clip is kept as a flag: SDL takes an empty rectangle as no clip
    // on some back ends.
    // Draws take the clip in force with them; SDL gets it when they are made.
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
}

// ---- the output ----

Vec2 Renderer::ScreenSize() const {
    return _platform.OutputSize();
}

float Renderer::DpiScale() const {
    return _platform.DpiScale();
}

void Renderer::AddPass(int order, std::string name, std::function<void(Renderer&)> draw) {
    RemovePass(name);
    _passes.push_back(Pass{order, ++_passSerial, std::move(name), std::move(draw)});
}

void Renderer::RemovePass(const std::string& name) {
    std::erase_if(_passes, [&](const Pass& p) { return p.name == name; });
}

bool Renderer::HasPass(const std::string& name) const {
    return std::any_of(_passes.begin(), _passes.end(), [&](const Pass& p) { return p.name == name; });
}

void Renderer::DrawFrame() {
    _inFrame = true;
    _partial = false;
    _madeCost = 0;
    _leftOut = false;
    _clips.clear();
    ApplyClip();
    _sdlClipKnown = false;
    _cleared = false;
    _shown = false;
    _frameOps.clear();
    _coverAt = SIZE_MAX;
    Vec2 size = ScreenSize();
    _cellsX = (static_cast<int>(size.x) + kCell - 1) / kCell;
    _cellsY = (static_cast<int>(size.y) + kCell - 1) / kCell;
    if (_composite && (_compositeW != static_cast<int>(size.x) || _compositeH != static_cast<int>(size.y) ||
                       !(_compositeClear == clearColor)))
        DropComposite();

    std::vector<std::pair<int, unsigned long long>> order;
    for (auto& p : _passes) order.emplace_back(p.order, p.serial);
    std::sort(order.begin(), order.end());
    for (auto& [o, serial] : order) {
        auto it = std::find_if(_passes.begin(), _passes.end(),
                               [s = serial](const Pass& p) { return p.serial == s; });
        if (it == _passes.end()) continue;
        auto draw = it->draw;  // the pass may replace itself while it runs
        std::string name = it->name;
        try {
            if (draw) draw(*this);
        } catch (const std::exception& e) {
            ReportOnce("pass:" + name, "draw pass '" + name + "' failed: " + e.what());
        }
        if (!_clips.empty()) {
            ReportOnce("clip:" + name, "draw pass '" + name + "' left clips pushed");
            _clips.clear();
            ApplyClip();
        }
    }
    EndFrameDraws();
    _inFrame = false;
    _drewFrame = true;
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

void Renderer::RenderFrame() {
    if (_inFrame) return;
    DrawFrame();
    // The first frame shown is a whole screen: until one has every picture
    // it asked for, frames are drawn (so that what they wait for is made)
    // but not shown.
    if (!_leftOut || _presented > 0) {
        PresentFrame();
        ++_presented;
    } else {
        _shownBefore = false;
    }
    _sprites.Trim(_frameNumber);
    _texts.Trim(_frameNumber);
    _pieces.Trim(_frameNumber);
    std::swap(_stretchedLast, _stretchedNow);
    _stretchedNow.clear();
    ++_frameNumber;
}

SDL_Surface* Renderer::ReadPixels() {
    if (_inFrame) {
        ReportOnce("readinframe", "the screen cannot be read while a frame is being drawn");
        return nullptr;
    }
    // The back buffer of a window is undefined after a present, so a window
    // draws the frame again and reads it before presenting; the off-screen
    // surface keeps the last frame.
    bool redraw = !_platform.Headless() || !_drewFrame || _leftOut;
    if (redraw) {
        _budget = false;
        DrawFrame();
        _budget = true;
    }
    Vec2 size = ScreenSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (out && SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGB24, out->pixels, out->pitch) != 0) {
        std::fprintf(stderr, "render: cannot read the screen: %s\n", SDL_GetError());
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (redraw && !_platform.Headless()) PresentFrame();
    return out;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* s = ReadPixels();
    if (!s) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "render: cannot write the screenshot %s: %s\n", file.string().c_str(),
                     IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// ---- sorting layers ----

void Renderer::SetSortingLayers(std::vector<std::string> layers) {
    _layers = std::move(layers);
}

int Renderer::SortingLayerIndex(std::string_view name) {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i] == name) return static_cast<int>(i);
    ReportOnce("layer:" + std::string(name),
               "unknown sorting layer '" + std::string(name) + "'; drawn as \"Default\"");
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i] == "Default") return static_cast<int>(i);
    return 0;
}

}  // namespace engine
