// SDL start-up, the window or the off-screen surface, and the event pump.
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Starts SDL with either a window or an off-screen surface, both drawn through an SDL_Renderer,
// and feeds SDL's events to Input. The constructor picks the mode from the engine's options and
// throws with SDL's error text when start-up fails. In the input phase OnPhase drains SDL's queue
// through HandleEvent, which converts positions to output pixels and merges mouse and finger into
// one pointer. _lastPointer and the two down flags let ReleaseHeldPointer end a press that the
// system interrupts.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Shift is read from the key's own event: SDL's current state has already
// taken every event pumped with it, so a quick Shift+Tab whose Shift was
// let go in the same pump would read as Tab.
Key KeyOf(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        // Every way of going back: Escape, Backspace, the Android back key.
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return (keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        default:
            return Key::Other;
    }
}

}  // namespace

Platform::Platform() : Platform(PlatformSettings{}) {}

Platform::Platform(PlatformSettings settings) : _settings(std::move(settings)) {
    // Keeps a zero or negative size from reaching SDL; Resize applies the same range.
    _settings.width = std::clamp(_settings.width, 16, 16384);
    _settings.height = std::clamp(_settings.height, 16, 16384);
    // Touches are read as fingers and the mouse as the mouse; neither should
    // be echoed as the other, or one tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With this hint SDL delivers the Android back button as the key SDLK_AC_BACK, which KeyOf
    // turns into Escape, instead of letting the system leave the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    bool headless = true;
    // Without a current engine there are no options to ask, and the platform stays headless.
    if (auto* e = Engine::TryCurrent()) headless = e->Options().headless;
    if (headless) {
        // Events only: a headless run needs no video driver and no display.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(SdlError("cannot start SDL events"));
        _subsystems = SDL_INIT_EVENTS;
        OpenHeadless(_settings.width, _settings.height);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(SdlError("cannot start the video (no display?)"));
        _subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        try {
            OpenWindow();
        } catch (...) {
            // A constructor that throws never gets its destructor run, so the subsystems are shut
            // down here.
            SDL_QuitSubSystem(_subsystems);
            throw;
        }
    }
}

Platform::~Platform() {
    // The renderer goes before the surface or window it draws into, and the subsystems go last.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_subsystems) SDL_QuitSubSystem(_subsystems);
}

void Platform::OpenWindow() {
    int w = _settings.width, h = _settings.height;
    // A tall window must fit the desktop: shrink it, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The smallest ratio wins. A window of 1000 by 1900 on a usable area of 1920 by 1000 gives
        // 1, 1.824 and 0.5, so it opens at 500 by 950. The leading 1 keeps a small window from
        // being enlarged.
        float fit = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.95f / h});
        w = std::max(16, static_cast<int>(w * fit));
        h = std::max(16, static_cast<int>(h * fit));
    }
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) throw std::runtime_error(SdlError("cannot open the window"));
    Uint32 flags = SDL_RENDERER_ACCELERATED | (_settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!_renderer) {
        std::fprintf(stderr, "platform: no hardware renderer (%s); drawing in software\n", SDL_GetError());
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        throw std::runtime_error(SdlError("cannot make a renderer for the window"));
    }
    SDL_RendererInfo info{};
    // Reads back what SDL granted, which may differ from the flags asked for, above all after the
    // software fallback.
    SDL_GetRendererInfo(_renderer, &info);
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Platform::OpenHeadless(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!_surface) throw std::runtime_error(SdlError("cannot make the off-screen surface"));
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
        throw std::runtime_error(SdlError("cannot make the software renderer"));
    }
    _software = true;
    _vsync = false;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Platform::CloseHeadless() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

Vec2 Platform::OutputSize() const {
    if (_surface) return {static_cast<float>(_surface->w), static_cast<float>(_surface->h)};
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Platform::DpiScale() const {
    if (!_window) return 1.0f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0) return 1.0f;
    // On a high-density display the output has more pixels than the window has units: 1000 pixels
    // over 500 units give 2, and WindowToPixels turns a mouse x of 120 into 240.
    return OutputSize().x / static_cast<float>(ww);
}

void Platform::Resize(int width, int height) {
    width = std::clamp(width, 16, 16384);
    height = std::clamp(height, 16, 16384);
    _settings.width = width;
    _settings.height = height;
    if (_window) {
        SDL_SetWindowSize(_window, width, height);
        return;
    }
    // The software renderer is bound to its surface: a new size needs a new
    // renderer, and textures of the old one die with it.
    if (auto* engine = Engine::TryCurrent())
        if (auto* r = engine->Find<engine::Renderer>()) r->DropTextures();
    CloseHeadless();
    OpenHeadless(width, height);
    // A renderer pointer taken under an earlier count is dangling. Resizing a real window keeps
    // its renderer and returns before this.
    ++_generation;
}

void Platform::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
    _wholeNext = false;
}

void Platform::PresentRects(const std::vector<SDL_Rect>& rects) {
    if (!_window || !_software || _wholeNext) {
        Present();
        return;
    }
    // The software renderer queues its draws until a present; they must be
    // in the window's surface before a part of it is shown.
    if (SDL_RenderFlush(_renderer) != 0 ||
        (!rects.empty() &&
         SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size())) != 0))
        Present();
}

Vec2 Platform::WindowToPixels(float x, float y) const {
    float s = DpiScale();
    return {x * s, y * s};
}

void Platform::OnPhase(Phase phase) {
    if (phase != Phase::Input) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Platform::ToggleFullscreen() {
    if (!_window) return;
    bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(_window, 0);
    // Without a window manager to put the window back (X without one, as
    // under Xvfb), SDL keeps the full-screen size as the window's while the
    // window itself is back at its own: the frames would be drawn for the
    // screen and cut to the window. Asking for the windowed size again makes
    // both agree; where the window is already there, nothing changes.
    if (_windowedWidth > 0 && _windowedHeight > 0)
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
}

void Platform::ReleaseHeldPointer() {
    if (!_fingerDown && !_mouseDown) return;
    // The real release may never arrive after focus is lost, which would leave Input holding the
    // press, so one is sent at the last known point. Clearing the flags first makes a second call
    // do nothing, as when focus loss and background both come. A late lift of the finger is then
    // ignored.
    _fingerDown = _mouseDown = false;
    if (auto* engine = Engine::TryCurrent()) engine->Get<Input>().PointerUp(_lastPointer);
}

void Platform::HandleEvent(const SDL_Event& event) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine->Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Vec2 px = WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            _lastPointer = px;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                _mouseDown = true;
                engine->Get<Input>().PointerDown(px);
            } else {
                _mouseDown = false;
                engine->Get<Input>().PointerUp(px);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Fractions of a notch from a touchpad count, so its scroll is smooth.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Vec2 notches{event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            Vec2 px = WindowToPixels(static_cast<float>(event.wheel.mouseX),
                                     static_cast<float>(event.wheel.mouseY));
            engine->Get<Input>().Wheel(px, notches);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            _lastPointer =
                WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            engine->Get<Input>().PointerMove(_lastPointer);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches made up from the mouse are already seen as the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            Vec2 size = OutputSize();
            Vec2 px{event.tfinger.x * size.x, event.tfinger.y * size.y};
            if (event.type == SDL_FINGERDOWN) {
                if (_fingerDown) break;  // one finger at a time
                _fingerDown = true;
                _finger = event.tfinger.fingerId;
                _lastPointer = px;
                engine->Get<Input>().PointerDown(px);
            } else if (_fingerDown && event.tfinger.fingerId == _finger) {
                _lastPointer = px;
                if (event.type == SDL_FINGERMOTION) {
                    engine->Get<Input>().PointerMove(px);
                } else {
                    _fingerDown = false;
                    engine->Get<Input>().PointerUp(px);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11) {
                if (!event.key.repeat) ToggleFullscreen();
                break;
            }
            // Held arrows repeat, so the focus can run along a row; other keys do not.
            if (event.key.repeat && KeyOf(event.key.keysym) != Key::Left &&
                KeyOf(event.key.keysym) != Key::Right && KeyOf(event.key.keysym) != Key::Up &&
                KeyOf(event.key.keysym) != Key::Down)
                break;
            engine->Get<Input>().KeyDown(KeyOf(event.key.keysym), event.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    ReleaseHeldPointer();
                    Application::SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    _wholeNext = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseHeldPointer();
            Application::SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetFocus(true);
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (auto* r = engine->Find<engine::Renderer>()) r->DropTextures();
            break;
        default:
            break;
    }
}

}  // namespace engine
