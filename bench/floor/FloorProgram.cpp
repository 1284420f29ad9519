// A bare SDL2 program, the yardstick for the game's start and memory: it
// opens the same off-screen software renderer at 540 × 960 with SDL_image and
// SDL_ttf, and draws a load like the busiest level's frame (the background,
// 72 board pieces, 42 tile faces with 25 chips each, 20 cached texts) from the
// game's own SVG files, each rasterised once at its drawn size.
//
//   pairhunt_floor --start      one cleared frame, then exit (a bare start)
//   pairhunt_floor --frames N   the load, drawn N times
//
// bench/start_and_memory.sh runs it beside the game.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Draws into a plain memory surface through SDL's software renderer. After one cleared frame it
// either exits or builds a flat list of draws, each a texture with a target rectangle, and replays
// that list for the requested number of frames. Textures are made once before the loop and shared
// by many draws, so the loop itself costs only clearing, copying and presenting.
constexpr int kWidth = 540, kHeight = 960;

SDL_Texture* Raster(SDL_Renderer* r, const std::string& file, int w, int h) {
    std::ifstream in(std::string(PAIRHUNT_ASSETS_DIR) + "/" + file + ".svg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string svg = text.str();
    // The stream reads straight from the string's memory without copying it, so the string has to
    // live until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    // A file that cannot be rasterised is reported and gives null, which the callers below leave
    // out of the draws, so the run goes on with fewer items.
    if (!s) {
        std::fprintf(stderr, "floor: cannot rasterise %s: %s\n", file.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

struct Item {
    SDL_Texture* texture;
    SDL_Rect dst;
};

}  // namespace

int main(int argc, char** argv) {
    bool start = argc > 1 && std::strcmp(argv[1], "--start") == 0;
    // Without a number after --frames, or without arguments at all, 60 frames are drawn.
    int frames = argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 60;
    // The last argument 0 keeps a video driver already set in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(0);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_SetRenderDrawColor(r, 0x14, 0x1a, 0x33, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (start && std::getenv("PAIRHUNT_STAMP_FIRST_FRAME")) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first frame at %lld.%06ld\n", static_cast<long long>(now.tv_sec),
                     now.tv_nsec / 1000);
    }
    if (start) {
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(screen);
        TTF_Quit();
        SDL_Quit();
        return 0;
    }

    std::vector<Item> items;
    std::vector<SDL_Texture*> owned;
    // List order is paint order: background, board pieces, faces with their chips, then texts.
    // With everything loaded that is 1 + 72 + 42 + 42 × 25 + 20 = 1185 copies a frame.
    auto add = [&](SDL_Texture* t, int x, int y, int w, int h) {
        if (t) items.push_back({t, {x, y, w, h}});
    };
    auto raster = [&](const std::string& file, int w, int h) {
        SDL_Texture* t = Raster(r, file, w, h);
        if (t) owned.push_back(t);
        return t;
    };
    add(raster("Sprites/Background/background", kWidth, kHeight), 0, 0, kWidth, kHeight);
    // A piece is 73 × 3 / 2 = 109 pixels wide, 36 more than its cell, so the shift by cell / 4 =
    // 18 centres it with an equal overhang on each side.
    const int cell = 73, left = 50, top = 280, piece = cell * 3 / 2;
    const char* pieces[] = {"center",   "left",      "right",       "top",         "bottom",
                            "top_left", "top_right", "bottom_left", "bottom_right"};
    std::vector<SDL_Texture*> board;
    for (const char* p : pieces) board.push_back(raster(std::string("Sprites/Board/") + p, piece, piece));
    for (int i = 0; i < 72; ++i) {
        // The board has 6 × 7 = 42 cells, so from i = 42 the row wraps to 0 and the last 30 pieces
        // overlap rows 0 to 4.
        int c = i % 6, row = (i / 6) % 7;
        add(board[static_cast<size_t>(i % 9)], left + c * cell - cell / 4, top + row * cell - cell / 4, piece,
            piece);
    }
    SDL_Texture* face = raster("Sprites/Tile/tile_dots5", cell - 6, cell - 6);
    SDL_Texture* chip = raster("Sprites/Tile/chip", 9, 9);
    for (int t = 0; t < 42; ++t) {
        int x = left + (t % 6) * cell + 3, y = top + (t / 6) * cell + 3;
        add(face, x, y, cell - 6, cell - 6);
        // Chips are 9 pixels at a step of 11, so the last ends at 10 + 4 × 11 + 9 = 63, inside the
        // 67-pixel face.
        for (int k = 0; k < 25; ++k) add(chip, x + 10 + (k % 5) * 11, y + 10 + (k / 5) * 11, 9, 9);
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    // If the font cannot be opened the loop is skipped and the load has no texts.
    for (int i = 0; font && i < 20; ++i) {
        std::string text = "Text " + std::to_string(i * 37);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        owned.push_back(t);
        add(t, 20 + (i % 4) * 130, 20 + (i / 4) * 50, s->w, s->h);
        SDL_FreeSurface(s);
    }
    for (int f = 0; f < frames; ++f) {
        SDL_RenderClear(r);
        for (const Item& item : items) SDL_RenderCopy(r, item.texture, nullptr, &item.dst);
        SDL_RenderPresent(r);
    }
    // Each texture is in this list once, however many items share it, so it is destroyed once, and
    // before its renderer.
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
