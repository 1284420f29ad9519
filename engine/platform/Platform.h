// The window and the SDL event pump. With a window: a resizable, high-DPI
// window with the title its settings give and a hardware renderer (software when no
// hardware one can be made). Headless (EngineOptions.headless): no window and
// no video driver at all; frames are drawn by SDL's software renderer into an
// off-screen surface, which is what screenshots read.
//
// In `Phase::Input` it pumps SDL events and forwards them: quit to
// `Engine::Quit()`, the mouse and the first finger of a touch screen to
// `engine::Input` as pointer events in output pixels (SDL's mouse events made
// up from touches are ignored, and further fingers are ignored while one is
// down), Escape, Backspace and the Android back key as `Key::Escape` (each
// goes back), Tab (with Shift: `Key::BackTab`), other keys with their SDL key
// code, the mouse wheel and a touchpad's scroll as `Input::Wheel`; F11
// toggles full screen. Focus loss, minimising and going to the
// background are told to `Application` (engine/core/Application.h). A press
// still held when the window loses the focus or the app goes to the
// background is released there, so the pointer is never left stuck down.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

struct PlatformSettings {
    std::string title;  // the window's title: the program's name
    int width = 540;    // window size in points (headless: pixels)
    int height = 960;
    bool vsync = true;
};

class Platform : public Service {
  public:
    Platform();
    explicit Platform(PlatformSettings settings);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void OnPhase(Phase phase) override;

    bool Headless() const { return _window == nullptr; }
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    // The off-screen surface of a headless platform, else null.
    SDL_Surface* Surface() const { return _surface; }
    bool SoftwareRendering() const { return _software; }
    bool HasVsync() const { return _vsync; }

    // Output size in pixels, and output pixels per window point.
    Vec2 OutputSize() const;
    float DpiScale() const;
    // Resizes the window. Headless, it makes a new surface and software
    // renderer of that many pixels; the renderer's textures are dropped first
    // and made again on demand.
    void Resize(int width, int height);

    // Counts the SDL renderers made after the first (headless resizes).
    unsigned Generation() const { return _generation; }

    // F11: a borderless full-screen window and back, at the size it had.
    void ToggleFullscreen();

    void Present();
    // Shows only these rectangles of the frame drawn, where SDL allows it: a
    // window drawn by SDL's software renderer, whose surface the display
    // copies from, so the rest of the window keeps what it showed last.
    // Anything else, or a window that asked to be shown again since the last
    // present (uncovered, shown, resized), presents the whole frame.
    void PresentRects(const std::vector<SDL_Rect>& rects);
    // Forwards one SDL event as described above (public so that tests can
    // feed events without a window).
    void HandleEvent(const SDL_Event& event);

  private:
    void OpenWindow();
    void OpenHeadless(int width, int height);
    void CloseHeadless();
    Vec2 WindowToPixels(float x, float y) const;
    void ReleaseHeldPointer();

    PlatformSettings _settings;
    Uint32 _subsystems = 0;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _software = false;
    bool _vsync = false;
    bool _fingerDown = false;
    SDL_FingerID _finger = 0;
    bool _mouseDown = false;
    Vec2 _lastPointer{};
    unsigned _generation = 0;
    int _windowedWidth = 0, _windowedHeight = 0;  // the window's size before it went full screen
    bool _wholeNext = true;                       // the window must be shown whole at the next present
};

}  // namespace engine
