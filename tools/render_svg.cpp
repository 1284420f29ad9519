// render_svg: the sprite artist's preview tool. It rasterises the game's SVG
// sprites through SDL2_image (the same nanosvg path the game itself uses, so
// what it shows is what the game will show) and writes PNG previews:
//
//   sheet    every SVG of a folder at one size, on a contact sheet with names,
//            optionally also one PNG per sprite; it also lints each file for
//            the SVG features the rasteriser ignores (filters, masks, clip
//            paths, text, images, CSS) and for sprites that come out empty;
//   compose  a mock-up screen from a small layout file (sprites, nine-slice
//            panels, horizontal fills, tints and labels), to judge sprites in
//            the company they will keep on screen;
//   board    a board frame laid out from the thirteen board pieces for a
//            pattern of cells, with tiles and chips on it, to check that the
//            pieces join without seams.
//
// It is a developer tool, not part of the CMake build. Build it by hand:
//   g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic tools/render_svg.cpp -o build-art/render_svg
//       $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
// (one command line).
//
// Usage:
//   render_svg sheet DIR SIZE OUT.png [--recursive] [--cols N] [--bg RRGGBB]
//                    [--tint RRGGBB] [--png-dir DIR] [--no-labels]
//   render_svg compose LAYOUT.txt OUT.png
//   render_svg board SPRITES_DIR CELL_PX OUT.png [--tile 3|4|5] [--seed N] ROW [ROW ...]
//     ROW is a string of cells, top row first: '1' a cell with a tile, '0' a gap,
//     '-' a cell that is present but holds no tile.
//
// Layout files for compose, one command a line ('#' starts a comment; paths are
// relative to the layout file; x, y is the top-left corner in pixels):
//   canvas W H [RRGGBB]
//   sprite PATH X Y W H [tint=RRGGBB] [alpha=A] [rot=DEG] [fill=F]
//   nine PATH X Y W H INSET CORNER_PX [tint=RRGGBB] [alpha=A]
//   text X Y SIZE RRGGBB l|c|r [b] TEXT...
// "fill" crops the sprite horizontally from the left (a bar's fill amount);
// "nine" draws a nine-slice panel whose slices are INSET (a fraction of the
// sprite's side) and whose corners come out CORNER_PX pixels wide.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
};

std::optional<Rgb> ParseRgb(const std::string& text) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
    unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
    return Rgb{Uint8((v >> 16) & 0xff), Uint8((v >> 8) & 0xff), Uint8(v & 0xff)};
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A sprite rasterised at the size asked for. SDL_image keeps the SVG's aspect
// ratio and fits it inside the box, exactly as the game's renderer gets it.
SDL_Surface* RasteriseSvg(const fs::path& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

// Things the rasteriser does not support, or that the house style forbids.
std::vector<std::string> LintSvg(const std::string& text) {
    static const std::vector<std::pair<std::string, std::string>> forbidden = {
        {"<filter", "filter"},     {"<mask", "mask"},       {"<clipPath", "clipPath"},
        {"<text", "text"},         {"<image", "image"},     {"<use", "use"},
        {"<style", "style sheet"}, {"class=", "CSS class"}, {"xlink:href", "external reference"},
        {"<pattern", "pattern"},   {"<symbol", "symbol"},   {"<foreignObject", "foreign object"},
        {"<tspan", "text span"},   {"<marker", "marker"},
    };
    std::vector<std::string> problems;
    for (const auto& [needle, what] : forbidden) {
        if (text.find(needle) != std::string::npos) problems.push_back("uses " + what);
    }
    if (text.find("viewBox") == std::string::npos) problems.push_back("has no viewBox");
    if (text.find(" width=") == std::string::npos || text.find(" height=") == std::string::npos) {
        problems.push_back("has no width/height on the root");
    }
    // A '>' inside a comment ends the tag early in nanosvg's little XML parser.
    for (size_t at = text.find("<!--"); at != std::string::npos; at = text.find("<!--", at + 4)) {
        size_t end = text.find("-->", at);
        if (end == std::string::npos) {
            problems.push_back("has an unterminated comment");
            break;
        }
        if (text.substr(at, end - at).find('>') != std::string::npos) {
            problems.push_back("has a '>' inside a comment");
        }
    }
    return problems;
}

// Fraction of the surface's pixels that are not fully transparent.
double Coverage(SDL_Surface* s) {
    SDL_LockSurface(s);
    long covered = 0;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 0) ++covered;
        }
    }
    SDL_UnlockSurface(s);
    return s->w * s->h > 0 ? double(covered) / double(s->w * s->h) : 0.0;
}

// A software renderer drawing into a surface, so the tool needs no window and
// scales, tints and rotates sprites the same way the game's renderer does.
class Canvas {
  public:
    Canvas(int w, int h, Rgb bg) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(_renderer);
    }
    ~Canvas() {
        for (auto& [key, tex] : _textures) SDL_DestroyTexture(tex);
        if (_font) TTF_CloseFont(_font);
        if (_bold) TTF_CloseFont(_bold);
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }

    // The sprite rasterised at w × h (cached), or null with a message.
    SDL_Texture* Sprite(const fs::path& path, int w, int h, int* outW = nullptr, int* outH = nullptr) {
        std::string key = path.string() + "@" + std::to_string(w) + "x" + std::to_string(h);
        auto it = _textures.find(key);
        if (it == _textures.end()) {
            SDL_Surface* s = RasteriseSvg(path, w, h);
            if (!s) {
                std::fprintf(stderr, "render_svg: cannot rasterise %s: %s\n", path.string().c_str(),
                             IMG_GetError());
                _textures[key] = nullptr;
                return nullptr;
            }
            SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            SDL_FreeSurface(s);
            it = _textures.emplace(key, tex).first;
        }
        if (it->second && (outW || outH)) SDL_QueryTexture(it->second, nullptr, nullptr, outW, outH);
        return it->second;
    }

    void Draw(SDL_Texture* tex, SDL_Rect dst, Rgb tint = {255, 255, 255}, double alpha = 1.0,
              double angle = 0.0, double fill = 1.0) {
        if (!tex) {
            SDL_SetRenderDrawColor(_renderer, 255, 0, 255, 255);
            SDL_RenderFillRect(_renderer, &dst);
            return;
        }
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5));
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{0, 0, tw, th};
        if (fill < 1.0) {
            fill = std::clamp(fill, 0.0, 1.0);
            src.w = int(tw * fill + 0.5);
            dst.w = int(dst.w * fill + 0.5);
        }
        SDL_RenderCopyEx(_renderer, tex, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    }

    void DrawSprite(const fs::path& path, SDL_Rect dst, Rgb tint = {255, 255, 255}, double alpha = 1.0,
                    double angle = 0.0, double fill = 1.0) {
        Draw(Sprite(path, dst.w, dst.h), dst, tint, alpha, angle, fill);
    }

    // Nine-slice: the sprite is rasterised so that its slices come out
    // cornerPx wide, the corners are drawn unscaled, edges and middle stretched.
    void DrawNine(const fs::path& path, SDL_Rect dst, double inset, int cornerPx, Rgb tint, double alpha) {
        int side = std::max(1, int(cornerPx / inset + 0.5));
        int tw = 0, th = 0;
        SDL_Texture* tex = Sprite(path, side, side, &tw, &th);
        if (!tex) {
            Draw(nullptr, dst);
            return;
        }
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5));
        int sx[4] = {0, int(tw * inset + 0.5), tw - int(tw * inset + 0.5), tw};
        int sy[4] = {0, int(th * inset + 0.5), th - int(th * inset + 0.5), th};
        int cx = std::min(sx[1], dst.w / 2), cy = std::min(sy[1], dst.h / 2);
        int dx[4] = {dst.x, dst.x + cx, dst.x + dst.w - cx, dst.x + dst.w};
        int dy[4] = {dst.y, dst.y + cy, dst.y + dst.h - cy, dst.y + dst.h};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                SDL_Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopy(_renderer, tex, &s, &d);
            }
        }
    }

    void FillRect(SDL_Rect r, Rgb c, Uint8 a = 255) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, a);
        SDL_RenderFillRect(_renderer, &r);
    }

    // Text with DejaVu Sans; align 'l', 'c' or 'r' about x.
    void Text(int x, int y, int size, Rgb color, char align, bool bold, const std::string& utf8) {
        TTF_Font* font = FontFor(size, bold);
        if (!font || utf8.empty()) return;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{color.r, color.g, color.b, 255});
        if (!s) return;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, s);
        SDL_Rect d{x, y, s->w, s->h};
        if (align == 'c') d.x -= s->w / 2;
        if (align == 'r') d.x -= s->w;
        SDL_RenderCopy(_renderer, tex, nullptr, &d);
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(s);
    }

    bool Save(const fs::path& out) {
        SDL_RenderPresent(_renderer);
        if (IMG_SavePNG(_surface, out.string().c_str()) != 0) {
            std::fprintf(stderr, "render_svg: cannot write %s: %s\n", out.string().c_str(), IMG_GetError());
            return false;
        }
        return true;
    }

  private:
    TTF_Font* FontFor(int size, bool bold) {
        TTF_Font*& slot = bold ? _bold : _font;
        int& slotSize = bold ? _boldSize : _fontSize;
        if (slot && slotSize == size) return slot;
        if (slot) TTF_CloseFont(slot);
        slot = TTF_OpenFont(bold ? kBoldFontPath : kFontPath, size);
        slotSize = size;
        return slot;
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::map<std::string, SDL_Texture*> _textures;
    TTF_Font* _font = nullptr;
    TTF_Font* _bold = nullptr;
    int _fontSize = 0;
    int _boldSize = 0;
};

std::vector<fs::path> ListSvgs(const fs::path& dir, bool recursive) {
    std::vector<fs::path> files;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) take(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir)) take(e);
    }
    std::sort(files.begin(), files.end());
    return files;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage:\n"
        "  render_svg sheet DIR SIZE OUT.png [--recursive] [--cols N] [--bg RRGGBB] [--tint RRGGBB]\n"
        "                   [--png-dir DIR] [--no-labels]\n"
        "  render_svg compose LAYOUT.txt OUT.png\n"
        "  render_svg board SPRITES_DIR CELL_PX OUT.png [--tile 3|4|5] [--seed N] ROW [ROW ...]\n");
    return 2;
}

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 1 || v > 8192) return false;
    out = int(v);
    return true;
}

int RunSheet(const std::vector<std::string>& args) {
    if (args.size() < 3) return Usage();
    fs::path dir = args[0];
    int size = 0;
    if (!ParseInt(args[1], size)) {
        std::fprintf(stderr, "render_svg: SIZE must be a whole number of pixels, got '%s'\n",
                     args[1].c_str());
        return 2;
    }
    fs::path out = args[2];
    bool recursive = false, labels = true;
    int cols = 0;
    Rgb bg{0x16, 0x18, 0x22}, tint{255, 255, 255};
    std::optional<fs::path> pngDir;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--recursive") {
            recursive = true;
        } else if (a == "--no-labels") {
            labels = false;
        } else if (a == "--cols" && hasValue) {
            if (!ParseInt(args[++i], cols)) {
                std::fprintf(stderr, "render_svg: --cols needs a whole number, got '%s'\n", args[i].c_str());
                return 2;
            }
        } else if ((a == "--bg" || a == "--tint") && hasValue) {
            auto c = ParseRgb(args[++i]);
            if (!c) {
                std::fprintf(stderr, "render_svg: %s needs a colour RRGGBB, got '%s'\n", a.c_str(),
                             args[i].c_str());
                return 2;
            }
            (a == "--bg" ? bg : tint) = *c;
        } else if (a == "--png-dir" && hasValue) {
            pngDir = args[++i];
        } else {
            std::fprintf(stderr, "render_svg: unknown or incomplete option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "render_svg: %s is not a folder\n", dir.string().c_str());
        return 1;
    }
    std::vector<fs::path> files = ListSvgs(dir, recursive);
    if (files.empty()) {
        std::fprintf(stderr, "render_svg: no SVG files in %s\n", dir.string().c_str());
        return 1;
    }
    if (pngDir) fs::create_directories(*pngDir);

    if (cols <= 0) cols = std::max(1, std::min(int(files.size()), std::max(4, 2048 / (size + 16))));
    int labelH = labels ? 16 : 0;
    int cellW = std::max(size, 96) + 16, cellH = size + 16 + labelH;
    int rows = (int(files.size()) + cols - 1) / cols;
    Canvas canvas(cols * cellW, rows * cellH, bg);
    Rgb frame{Uint8(std::min(255, bg.r + 18)), Uint8(std::min(255, bg.g + 18)),
              Uint8(std::min(255, bg.b + 18))};
    int problems = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        const fs::path& file = files[n];
        std::string name = fs::relative(file, dir).replace_extension().generic_string();
        for (const std::string& p : LintSvg(ReadFile(file))) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), p.c_str());
            ++problems;
        }
        SDL_Surface* s = RasteriseSvg(file, size, size);
        int col = int(n) % cols, row = int(n) / cols;
        int x0 = col * cellW + (cellW - size) / 2, y0 = row * cellH + 8;
        canvas.FillRect(SDL_Rect{x0 - 1, y0 - 1, size + 2, size + 2}, frame);
        canvas.FillRect(SDL_Rect{x0, y0, size, size}, bg);
        if (!s) {
            std::fprintf(stderr, "%s: cannot rasterise: %s\n", name.c_str(), IMG_GetError());
            ++problems;
        } else {
            if (Coverage(s) == 0.0) {
                std::fprintf(stderr, "%s: rasterises to nothing\n", name.c_str());
                ++problems;
            }
            if (pngDir) {
                fs::path png = *pngDir / (fs::path(name).filename().string() + ".png");
                IMG_SavePNG(s, png.string().c_str());
            }
            int w = s->w, h = s->h;
            SDL_FreeSurface(s);
            SDL_Rect dst{x0 + (size - w) / 2, y0 + (size - h) / 2, w, h};
            canvas.Draw(canvas.Sprite(file, size, size), dst, tint);
        }
        if (labels) {
            std::string label = name;
            if (int(label.size()) * 7 > cellW - 4)
                label = ".." + label.substr(label.size() - (cellW - 4) / 7 + 2);
            canvas.Text(col * cellW + cellW / 2, y0 + size + 2, 11, Rgb{200, 204, 214}, 'c', false, label);
        }
    }
    if (!canvas.Save(out)) return 1;
    std::printf("%s: %zu sprites at %d px, %d problem(s)\n", out.string().c_str(), files.size(), size,
                problems);
    return problems == 0 ? 0 : 3;
}

// Splits "key=value" options off the end of a layout line.
struct DrawOptions {
    Rgb tint{255, 255, 255};
    double alpha = 1.0, rot = 0.0, fill = 1.0;
};

bool ParseOption(const std::string& word, DrawOptions& o) {
    auto eq = word.find('=');
    if (eq == std::string::npos) return false;
    std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "tint") {
        auto c = ParseRgb(value);
        if (!c) return false;
        o.tint = *c;
        return true;
    }
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0') return false;
    if (key == "alpha")
        o.alpha = v;
    else if (key == "rot")
        o.rot = v;
    else if (key == "fill")
        o.fill = v;
    else
        return false;
    return true;
}

int RunCompose(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    fs::path layout = args[0], out = args[1];
    std::ifstream in(layout);
    if (!in) {
        std::fprintf(stderr, "render_svg: cannot read %s\n", layout.string().c_str());
        return 1;
    }
    fs::path base = layout.parent_path();
    std::unique_ptr<Canvas> canvas;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s:%d: %s\n", layout.string().c_str(), lineNo, why);
        return 1;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto hash = line.find('#');
        if (hash != std::string::npos && line.rfind("text", 0) != 0) line = line.substr(0, hash);
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        if (cmd == "canvas") {
            int w = 0, h = 0;
            std::string colour = "16182a";
            if (!(words >> w >> h) || w < 1 || h < 1) return fail("canvas needs W H");
            words >> colour;
            auto c = ParseRgb(colour);
            if (!c) return fail("canvas colour must be RRGGBB");
            canvas = std::make_unique<Canvas>(w, h, *c);
            continue;
        }
        if (!canvas) return fail("the first command must be 'canvas'");
        if (cmd == "sprite" || cmd == "nine") {
            std::string path;
            double x = 0, y = 0, w = 0, h = 0, inset = 0;
            int corner = 0;
            if (!(words >> path >> x >> y >> w >> h)) return fail("sprite needs PATH X Y W H");
            if (cmd == "nine" && !(words >> inset >> corner)) return fail("nine needs INSET CORNER_PX");
            DrawOptions o;
            std::string word;
            while (words >> word) {
                if (!ParseOption(word, o)) return fail("unknown option");
            }
            fs::path file = base / path;
            SDL_Rect dst{int(x + 0.5), int(y + 0.5), int(w + 0.5), int(h + 0.5)};
            if (cmd == "nine")
                canvas->DrawNine(file, dst, inset, corner, o.tint, o.alpha);
            else
                canvas->DrawSprite(file, dst, o.tint, o.alpha, o.rot, o.fill);
        } else if (cmd == "text") {
            int x = 0, y = 0, size = 0;
            std::string colour, align, rest;
            if (!(words >> x >> y >> size >> colour >> align))
                return fail("text needs X Y SIZE RRGGBB ALIGN TEXT");
            auto c = ParseRgb(colour);
            if (!c || size < 1) return fail("bad text colour or size");
            std::getline(words, rest);
            bool bold = false;
            if (rest.rfind(" b ", 0) == 0) {
                bold = true;
                rest = rest.substr(2);
            }
            if (!rest.empty() && rest[0] == ' ') rest = rest.substr(1);
            canvas->Text(x, y, size, *c, align.empty() ? 'l' : align[0], bold, rest);
        } else {
            return fail("unknown command");
        }
    }
    if (!canvas) return fail("empty layout");
    return canvas->Save(out) ? 0 : 1;
}

// The board: cells by [column][row]; 1 a tile, 0 a gap, -1 present without a tile.
struct Board {
    int columns = 0, rows = 0;
    std::vector<std::vector<int>> cells;
    int At(int c, int r) const { return (c < 0 || r < 0 || c >= columns || r >= rows) ? 0 : cells[c][r]; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < columns && r < rows; }
    bool Present(int c, int r) const { return At(c, r) != 0; }
    bool Filled(int c, int r) const { return At(c, r) > 0; }
    bool Empty(int c, int r) const { return Inside(c, r) && At(c, r) == 0; }
    bool Absent(int c, int r) const { return !Present(c, r); }
};

int RunBoard(const std::vector<std::string>& args) {
    if (args.size() < 4) return Usage();
    fs::path sprites = args[0];
    int cell = 0, tileSize = 3, seed = 1;
    if (!ParseInt(args[1], cell)) {
        std::fprintf(stderr, "render_svg: CELL_PX must be a whole number of pixels, got '%s'\n",
                     args[1].c_str());
        return 2;
    }
    fs::path out = args[2];
    std::vector<std::string> rowsText;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--tile" && i + 1 < args.size()) {
            if (!ParseInt(args[++i], tileSize) || tileSize < 3 || tileSize > 5) {
                std::fprintf(stderr, "render_svg: --tile must be 3, 4 or 5\n");
                return 2;
            }
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!ParseInt(args[++i], seed)) {
                std::fprintf(stderr, "render_svg: --seed needs a positive whole number\n");
                return 2;
            }
        } else {
            rowsText.push_back(args[i]);
        }
    }
    Board board;
    board.rows = int(rowsText.size());
    for (const auto& r : rowsText) board.columns = std::max(board.columns, int(r.size()));
    if (board.rows == 0 || board.columns == 0) return Usage();
    board.cells.assign(board.columns, std::vector<int>(board.rows, 0));
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < int(rowsText[r].size()); ++c) {
            char ch = rowsText[r][c];
            if (ch != '0' && ch != '1' && ch != '-') {
                std::fprintf(stderr, "render_svg: a row holds only '0', '1' and '-', got '%c'\n", ch);
                return 2;
            }
            board.cells[c][r] = ch == '1' ? 1 : ch == '-' ? -1 : 0;
        }
    }

    // The board area is at least 3 × 3 cells; a smaller board is centred in it.
    int a = std::max(board.columns, 3), b = std::max(board.rows, 3);
    double dx = cell * (a - board.columns) * 0.5, dy = cell * (b - board.rows) * 0.5;
    int margin = cell;
    Canvas canvas(a * cell + 2 * margin, b * cell + 2 * margin, Rgb{0x16, 0x1d, 0x3a});
    fs::path bgPath = sprites / "Background/background.svg";
    if (fs::exists(bgPath)) canvas.DrawSprite(bgPath, SDL_Rect{0, 0, canvas.Width(), canvas.Height()});

    // Pieces in the order the layout code makes them; drawn by order in layer
    // (fill 0, edges 1, corners 2) and then by creation, as the game sorts them.
    struct Piece {
        std::string name;
        int order;
        int c, r;
    };
    std::vector<Piece> pieces;
    for (int j = 0; j < board.columns; ++j) {
        for (int i = 0; i < board.rows; ++i) {
            auto add = [&](const char* name, int order) { pieces.push_back({name, order, j, i}); };
            auto allInside = [&](int c1, int r1, int c2, int r2, int c3, int r3) {
                return board.Inside(c1, r1) && board.Inside(c2, r2) && board.Inside(c3, r3);
            };
            if (allInside(j + 1, i, j, i + 1, j + 1, i + 1) && board.Filled(j + 1, i) &&
                board.Filled(j, i + 1) && board.Empty(j + 1, i + 1))
                add("top_left_in", 2);
            if (allInside(j + 1, i, j, i - 1, j + 1, i - 1) && board.Filled(j + 1, i) &&
                board.Filled(j, i - 1) && board.Empty(j + 1, i - 1))
                add("bottom_left_in", 2);
            if (allInside(j - 1, i, j, i + 1, j - 1, i + 1) && board.Filled(j - 1, i) &&
                board.Filled(j, i + 1) && board.Empty(j - 1, i + 1))
                add("top_right_in", 2);
            if (allInside(j - 1, i, j, i - 1, j - 1, i - 1) && board.Filled(j - 1, i) &&
                board.Filled(j, i - 1) && board.Empty(j - 1, i - 1))
                add("bottom_right_in", 2);
            if (!board.Present(j, i)) continue;
            add("center", 0);
            if (board.Absent(j - 1, i)) add("left", 1);
            if (board.Absent(j + 1, i)) add("right", 1);
            if (board.Absent(j, i - 1)) add("top", 1);
            if (board.Absent(j, i + 1)) add("bottom", 1);
            if (board.Absent(j - 1, i) && board.Absent(j, i - 1) && board.Absent(j - 1, i - 1))
                add("top_left", 2);
            if (board.Absent(j - 1, i) && board.Absent(j, i + 1) && board.Absent(j - 1, i + 1))
                add("bottom_left", 2);
            if (board.Absent(j + 1, i) && board.Absent(j, i - 1) && board.Absent(j + 1, i - 1))
                add("top_right", 2);
            if (board.Absent(j + 1, i) && board.Absent(j, i + 1) && board.Absent(j + 1, i + 1))
                add("bottom_right", 2);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& l, const Piece& r) { return l.order < r.order; });
    auto cellCentre = [&](int c, int r) {
        return std::pair<double, double>{margin + dx + cell * (c + 0.5), margin + dy + cell * (r + 0.5)};
    };
    int piecePx = int(cell * 1.5 + 0.5);
    for (const Piece& p : pieces) {
        auto [cx, cy] = cellCentre(p.c, p.r);
        SDL_Rect dst{int(cx - piecePx / 2.0 + 0.5), int(cy - piecePx / 2.0 + 0.5), piecePx, piecePx};
        canvas.DrawSprite(sprites / "Board" / (p.name + ".svg"), dst);
    }

    // Tiles: random patterns, one joker and one bomb; chips placed as the
    // sprite README describes (a square grid of side 0.70 tile, centred 0.03
    // tile above the tile's centre; chip sprite 0.8 of the grid pitch).
    std::mt19937 rng(seed);
    std::printf("board seed %d\n", seed);
    std::vector<std::pair<int, int>> tiles;
    for (int c = 0; c < board.columns; ++c)
        for (int r = 0; r < board.rows; ++r)
            if (board.Filled(c, r)) tiles.push_back({c, r});
    int joker = tiles.size() > 3 ? int(rng() % tiles.size()) : -1;
    int bomb = tiles.size() > 3 ? int((joker + 1 + rng() % (tiles.size() - 1)) % tiles.size()) : -1;
    int glow = tiles.size() > 5 ? int((bomb + 1) % tiles.size()) : -1;
    int hint = tiles.size() > 7 ? int((bomb + 3) % tiles.size()) : -1;
    int n = tileSize;
    double pitch = 0.70 / n;
    std::string face = "Tile/tile_dots" + std::to_string(n) + ".svg";
    for (size_t t = 0; t < tiles.size(); ++t) {
        auto [cx, cy] = cellCentre(tiles[t].first, tiles[t].second);
        SDL_Rect dst{int(cx - cell / 2.0 + 0.5), int(cy - cell / 2.0 + 0.5), cell, cell};
        if (int(t) == glow) {
            int g = int(cell * 1.3 + 0.5);
            canvas.DrawSprite(sprites / "Tile/tile_glow.svg",
                              SDL_Rect{int(cx - g / 2.0), int(cy - g / 2.0), g, g});
        }
        if (int(t) == hint) {
            int g = int(cell * 1.3 + 0.5);
            canvas.DrawSprite(sprites / "Tile/tile_hint.svg",
                              SDL_Rect{int(cx - g / 2.0), int(cy - g / 2.0), g, g});
        }
        if (int(t) == joker) {
            canvas.DrawSprite(sprites / "Tile/tile_joker.svg", dst);
            continue;
        }
        if (int(t) == bomb) {
            canvas.DrawSprite(sprites / "Tile/tile_bomb.svg", dst);
            continue;
        }
        canvas.DrawSprite(sprites / face, dst);
        int chipPx = std::max(2, int(cell * pitch * 0.8 + 0.5));
        for (int k = 0; k < n * n; ++k) {
            if (rng() % 5 < 2) continue;  // a "1": the faint dot of the face shows
            int col = k % n, row = k / n;
            double ox = (-0.35 + pitch * (col + 0.5)) * cell;
            double oy = (-0.38 + pitch * (row + 0.5)) * cell;
            SDL_Rect c{int(cx + ox - chipPx / 2.0 + 0.5), int(cy + oy - chipPx / 2.0 + 0.5), chipPx, chipPx};
            canvas.DrawSprite(sprites / "Tile/chip.svg", c);
        }
    }
    return canvas.Save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string mode = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "render_svg: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int rc = 0;
    if (mode == "sheet")
        rc = RunSheet(args);
    else if (mode == "compose")
        rc = RunCompose(args);
    else if (mode == "board")
        rc = RunBoard(args);
    else
        rc = Usage();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
