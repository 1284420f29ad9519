// The renderer's texts: the fonts found and opened at each size, texts
// rendered white and kept in the text cache, and measured. One of the files
// of Renderer (see Renderer.cpp for the others).
#include <SDL_ttf.h>

#if !defined(ENGINE_WEB)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// What text work costs in units of the frame's budget (about a pixel of
// SVG each): opening the font at a size and loading its glyphs there,
// measuring a line with glyphs loaded, and the pixels of a rendered text for
// each unit.
constexpr long kFontCost = 16000;
constexpr long kMeasureCost = 4000;
constexpr long kTextPixelsPerUnit = 3;

}  // namespace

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

void Renderer::UnmapFonts() {
    for (FontBytes& bytes : _fontBytes) {
#if !defined(ENGINE_WEB)
        if (bytes.data) ::munmap(bytes.data, bytes.size);
#endif
        bytes = {};
    }
}

TTF_Font* Renderer::Font(int sizePx, bool bold) {
    if (!_ttfReady) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1000);
    auto key = std::make_pair(sizePx, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    if (!_fontsSearched) FindFonts();
    TTF_Font* font = nullptr;
    const int which = (bold && _fontFiles[1]) ? 1 : 0;
    const auto& file = _fontFiles[which];
    if (file) {
        FontBytes& bytes = _fontBytes[which];
#if !defined(ENGINE_WEB)
        if (!bytes.data) {
            // Read-only and private: the pages are the file's, shared with
            // the system's cache, and only those the font library reads count.
            const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
                void* data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (data != MAP_FAILED) bytes = {data, static_cast<size_t>(st.st_size)};
            }
            if (fd >= 0) ::close(fd);
        }
#endif
        // A mapping that failed (or the browser's build) reads the file itself.
        SDL_RWops* rw = bytes.data ? SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size)) : nullptr;
        font = rw ? TTF_OpenFontRW(rw, 1, sizePx) : TTF_OpenFont(file->string().c_str(), sizePx);
        if (!font)
            ReportOnce("font:" + file->string(),
                       "cannot open the font " + file->string() + ": " + TTF_GetError());
        else if (bold && !_fontFiles[1])
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    _fonts[key] = font;
    return font;
}

namespace {

std::string TextKey(const TextStyle& style, const std::string& utf8, int wrapWidthPx) {
    return std::to_string(std::clamp(style.sizePx, 1, 1000)) + (style.bold ? "b" : "r") +
           std::to_string(static_cast<int>(style.align)) + '|' + std::to_string(wrapWidthPx) + '|' + utf8;
}

}  // namespace

const Texture* Renderer::Text(TextHandle& handle, unsigned long long version, const TextStyle& style,
                              const std::string& utf8, int wrapWidthPx) {
    wrapWidthPx = std::max(0, wrapWidthPx);
    const int align = static_cast<int>(style.align);
    if (handle.version == version && handle.sizePx == style.sizePx && handle.bold == style.bold &&
        handle.wrap == wrapWidthPx && handle.align == align)
        if (const Texture* t = _texts.Touch(handle.held, _frameNumber)) return t;
    const Texture* t = Text(style, utf8, wrapWidthPx);
    handle.held = {};
    if (t) _texts.Find(TextKey(style, utf8, wrapWidthPx), _frameNumber, &handle.held);
    handle.version = version;
    handle.sizePx = style.sizePx;
    handle.bold = style.bold;
    handle.wrap = wrapWidthPx;
    handle.align = align;
    return t;
}

const Texture* Renderer::Text(const TextStyle& style, const std::string& utf8, int wrapWidthPx) {
    if (utf8.empty()) return nullptr;
    wrapWidthPx = std::max(0, wrapWidthPx);
    std::string key = TextKey(style, utf8, wrapWidthPx);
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

}  // namespace engine
