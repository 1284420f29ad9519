// Frame drawing, the sprite and text caches, clipping and screenshots.
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/Platform.h"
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
    _sprites.Clear();
    _texts.Clear();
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

const Texture* Renderer::MakeTexture(TextureCache& cache, const std::string& key, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(Sdl(), surface);
    Texture t{tex, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return cache.Put(key, t, true, _frameNumber);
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
    return _sprites.Put(key, Texture{Placeholder(), widthPx, heightPx}, false, _frameNumber);
}

const Texture* Renderer::Rasterise(SourceFile& src, std::string_view path, int widthPx, int heightPx) {
    std::string key = SpriteKey(path, widthPx, heightPx);
    SDL_Surface* s = nullptr;
    std::string sized = StretchedSvg(src.bytes, widthPx, heightPx);
    if (SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()))) {
        s = IMG_LoadSizedSVG_RW(rw, widthPx, heightPx);
        SDL_RWclose(rw);
    }
    if (s) {
        if (const Texture* t = MakeTexture(_sprites, key, s)) {
            std::erase(src.sizes, std::make_pair(widthPx, heightPx));
            src.sizes.emplace_back(widthPx, heightPx);
            if (src.sizes.size() > 24) src.sizes.erase(src.sizes.begin());
            return t;
        }
    }
    ReportOnce("unreadable:" + std::string(path),
               "cannot rasterise sprite '" + std::string(path) + "': " + IMG_GetError());
    return _sprites.Put(key, Texture{Placeholder(), widthPx, heightPx}, false, _frameNumber);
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
    if (s->w > kMaxTextureSide || s->h > kMaxTextureSide) {
        SDL_FreeSurface(s);
        ReportOnce("text:" + utf8.substr(0, 40),
                   "the text '" + utf8.substr(0, 40) + "...' is too large to draw");
        return nullptr;
    }
    return MakeTexture(_texts, key, s);
}

int Renderer::LineHeight(const TextStyle& style) {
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
    SDL_SetTextureColorMod(texture->tex, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture->tex, Channel(tint.a));
    SDL_FRect dst{dstPx.x, dstPx.y, dstPx.w, dstPx.h};
    SDL_RenderCopyExF(Sdl(), texture->tex, &src, &dst, std::isfinite(angleDeg) ? angleDeg : 0, nullptr,
                      SDL_FLIP_NONE);
}

void Renderer::DrawTextureFlipped(const Texture* texture, Rect dstPx, Color tint, float angleDeg, bool flipX,
                                  bool flipY) {
    if (!texture || !texture->tex || _clipEmpty || !Finite(dstPx) || dstPx.w <= 0 || dstPx.h <= 0) return;
    if (tint.a <= 0) return;
    SDL_SetTextureColorMod(texture->tex, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture->tex, Channel(tint.a));
    SDL_FRect dst{dstPx.x, dstPx.y, dstPx.w, dstPx.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(Sdl(), texture->tex, nullptr, &dst, std::isfinite(angleDeg) ? angleDeg : 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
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
    SDL_Texture* tex = texture ? texture->tex : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    int count = static_cast<int>(indices.size() / 3 * 3);
    SDL_RenderGeometry(Sdl(), tex, vertices.data(), n, indices.data(), count);
}

void Renderer::FillRect(Rect px, Color color) {
    if (_clipEmpty || !Finite(px) || px.w <= 0 || px.h <= 0 || color.a <= 0) return;
    SDL_SetRenderDrawBlendMode(Sdl(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(Sdl(), Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_FRect r{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(Sdl(), &r);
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
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    SDL_RenderSetClipRect(Sdl(), _clips.empty() || _clipEmpty ? nullptr : &_clips.back());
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
    SDL_Renderer* r = Sdl();
    _inFrame = true;
    _clips.clear();
    ApplyClip();
    SDL_SetRenderDrawColor(r, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b), 255);
    SDL_RenderClear(r);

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
    _inFrame = false;
    _drewFrame = true;
}

void Renderer::RenderFrame() {
    if (_inFrame) return;
    DrawFrame();
    _platform.Present();
    _sprites.Trim(_frameNumber);
    _texts.Trim(_frameNumber);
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
    bool redraw = !_platform.Headless() || !_drewFrame;
    if (redraw) DrawFrame();
    Vec2 size = ScreenSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (out && SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGB24, out->pixels, out->pitch) != 0) {
        std::fprintf(stderr, "render: cannot read the screen: %s\n", SDL_GetError());
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (redraw && !_platform.Headless()) _platform.Present();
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
