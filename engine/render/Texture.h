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
};

}  // namespace engine
