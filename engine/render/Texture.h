// A drawable image held by the renderer: an SDL texture and its size in pixels.
// Textures handed out by the renderer stay owned by it; a caller keeps the
// pointer for the frame it draws in and asks again next frame (the caches are
// bounded and may drop what was not drawn for a while).
#pragma once

struct SDL_Texture;

namespace engine {

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    // Unique for the run: two draws of the same id show the same pixels.
    unsigned long long id = 0;
    // Every pixel fully covered: drawn untinted it needs no blending.
    bool opaque = false;
    // Every pixel the same (a flat panel or curtain): drawn as a fill of
    // that colour (0xAARRGGBB) rather than copied pixel by pixel.
    bool flat = false;
    unsigned int flatColor = 0;
};

}  // namespace engine
