// Frame drawing: the passes, the frame loop and its budget, presenting and
// reading the screen, sorting layers.
//
// The renderer's code is spread over files by what each part does, all of
// them implementing the one class declared in Renderer.h:
//   Renderer.cpp            passes, the frame loop, the frame's budget, the
//                           output (presenting, reading the screen) and
//                           sorting layers;
//   RendererSprites.cpp     finding sprite files, rasterising them (here or on
//                           the worker) and the sprite cache;
//   RendererText.cpp        fonts and rendered texts;
//   RendererDraws.cpp       the drawing calls of a pass and clipping;
//   RendererComposition.cpp what a frame's draws become on the screen: the
//                           composed picture, still draws put first, the
//                           changed cells, and the draws issued to SDL.
// They share the renderer's state (the frame number, the budget, the caches),
// which is why they are parts of one class rather than classes of their own.
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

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
    UnmapFonts();
    if (_ttfReady) TTF_Quit();
}

SDL_Renderer* Renderer::Sdl() const {
    return _platform.Renderer();
}

void Renderer::DropTextures() {
    DropComposite();
    _frameOps.clear();
    _lastOps.clear();
    _lastAges.clear();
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

// ---- the frame's budget ----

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
    _stoodIn = false;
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

void Renderer::RenderFrame() {
    if (_inFrame) return;
    DrawFrame();
    // The first frame shown is a whole screen: until one has every picture
    // it asked for (a stand-in will do), frames are drawn (so that what they
    // wait for is made) but not shown.
    if (!_leftOut || _presented > 0) {
        PresentFrame();
        ++_presented;
    } else {
        _shownBefore = false;
    }
    for (const std::string& key : _retired) _sprites.Remove(key);
    _retired.clear();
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
    bool redraw = !_platform.Headless() || !_drewFrame || LeftOut();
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
