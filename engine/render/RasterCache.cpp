// Kept rasters: their key, description and pixels as a cache file.
#include "engine/render/RasterCache.h"

#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/data/CacheFile.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "PHRASTER";
// Raised whenever what a kept raster holds, or how it is made, changes.
constexpr std::uint32_t kVersion = 2;

// What the file says of its pixels, beside them.
struct Meta {
    std::uint32_t format;
    std::int32_t w, h, pitch;
    std::uint32_t opaque, flat, flatColor;
};

std::uint64_t Key(const std::string& svg, int w, int h) {
    const std::int32_t size[2] = {w, h};
    return Checksum(kVersion).Add(svg).Add(size, sizeof size).Value();
}

}  // namespace

std::filesystem::path RasterCache::File(const std::string& svg, int w, int h) {
    Engine* e = Engine::TryCurrent();
    if (!e || e->Options().dataDir.empty() || static_cast<long>(w) * h < kMinArea) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(Key(svg, w, h)));
    return e->Options().dataDir / "rasters" / name;
}

std::optional<RasterCache::Raster> RasterCache::Read(const std::filesystem::path& file,
                                                     const std::string& svg, int w, int h) {
    auto contents = CacheFile::Read(file, kMagic, kVersion, Key(svg, w, h), true);
    if (!contents || contents->meta.size() != sizeof(Meta)) return std::nullopt;
    Meta meta{};
    std::memcpy(&meta, contents->meta.data(), sizeof meta);
    // Only the two formats a raster is kept in, at the size asked for, with
    // rows of exactly the bytes the file holds.
    if ((meta.format != SDL_PIXELFORMAT_RGB888 && meta.format != SDL_PIXELFORMAT_ARGB8888 &&
         meta.format != SDL_PIXELFORMAT_ABGR8888) ||
        meta.w != w || meta.h != h || meta.pitch < w * 4 ||
        contents->payloadBytes != static_cast<std::uint64_t>(meta.pitch) * static_cast<std::uint64_t>(h))
        return std::nullopt;
    // The surface is made over the pixels as read: no copy.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(contents->payload.get(), w, h, 32, meta.pitch, meta.format);
    if (!s) return std::nullopt;
    return Raster{s, std::move(contents->payload), meta.opaque != 0, meta.flat != 0, meta.flatColor};
}

void RasterCache::Write(const std::filesystem::path& file, const std::string& svg, const Raster& raster) {
    SDL_Surface* s = raster.surface;
    if (file.empty() || !s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
    const Meta meta{s->format->format, s->w, s->h, s->pitch, raster.opaque ? 1u : 0u, raster.flat ? 1u : 0u,
                    raster.flatColor};
    std::string metaBytes(sizeof meta, '\0');
    std::memcpy(metaBytes.data(), &meta, sizeof meta);
    if (CacheFile::Write(file, kMagic, kVersion, Key(svg, s->w, s->h), std::move(metaBytes), s->pixels,
                         static_cast<size_t>(s->pitch) * s->h))
        CacheFile::Trim(file.parent_path(), kMaxBytes);
}

}  // namespace engine
