// Large sprite rasters kept in the data folder between runs (`rasters/`):
// reading one back takes a fraction of rasterising its SVG again (the
// full-screen background is most of the start otherwise).
//
// A raster is kept as the texture is made from it: already in the format its
// texture takes (without an alpha channel when it is opaque) and with what
// was learnt of it (opaque, flat and its colour), so that reading it back is
// one read and one copy into the texture, without the checks and conversion
// of a fresh raster (and with the software renderer, straight into the
// texture's own memory). Files are cache files (engine/data/CacheFile.h): one
// made from another SVG, size or format version, or damaged in any way, is
// rasterised again and replaced. The folder is kept under kMaxBytes by
// removing the files used least lately, so window sizes tried long ago do
// not pile up.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class RasterCache {
  public:
    // Rasters smaller than this many pixels are quicker to make than to read.
    static constexpr int kMinArea = 4096;
    static constexpr std::uintmax_t kMaxBytes = 96ull << 20;

    struct Raster {
        SDL_Surface* surface = nullptr;  // owned by the caller
        // A raster read back: the memory of the surface's pixels, which must
        // outlive it.
        std::unique_ptr<unsigned char[]> pixels;
        bool opaque = false;
        bool flat = false;
        unsigned int flatColor = 0;  // 0xAARRGGBB
    };

    // The file that keeps this SVG at this size in the current engine's data
    // folder, or an empty path when there is none (or the size is small).
    static std::filesystem::path File(const std::string& svg, int w, int h);
    // The kept raster, or nullopt when there is none that passes every check.
    static std::optional<Raster> Read(const std::filesystem::path& file, const std::string& svg, int w,
                                      int h);

    // The kept raster made into a texture of `renderer` (owned by the
    // caller), or nullopt. With the software renderer (off screen, or a
    // window without a graphics card) the pixels are read from the file
    // straight into the texture's memory, with no copy in between.
    struct Kept {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool flat = false;
        unsigned int flatColor = 0;
    };
    static std::optional<Kept> ReadTexture(SDL_Renderer* renderer, const std::filesystem::path& file,
                                           const std::string& svg, int w, int h);
    // Keeps a raster; a failure only means it is made again next time.
    static void Write(const std::filesystem::path& file, const std::string& svg, const Raster& raster);
};

}  // namespace engine
