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
#if defined(ENGINE_WEB)
    // The browser keeps its data folder in the page's storage, which is no
    // place for megabytes of pixels: pictures are rasterised each visit there.
    (void)svg, (void)w, (void)h;
    return {};
#else
    Engine* e = Engine::TryCurrent();
    if (!e || e->Options().dataDir.empty() || static_cast<long>(w) * h < kMinArea) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(Key(svg, w, h)));
    return e->Options().dataDir / "rasters" / name;
#endif
}

namespace {

// The description of a kept raster, if it is one that may be used at this size.
std::optional<Meta> Usable(const std::string& bytes, std::uint64_t payloadBytes, int w, int h) {
    if (bytes.size() != sizeof(Meta)) return std::nullopt;
    Meta meta{};
    std::memcpy(&meta, bytes.data(), sizeof meta);
    // Only the formats a raster is kept in, at the size asked for, with rows
    // of exactly the bytes the file holds.
    if ((meta.format != SDL_PIXELFORMAT_RGB888 && meta.format != SDL_PIXELFORMAT_ARGB8888 &&
         meta.format != SDL_PIXELFORMAT_ABGR8888) ||
        meta.w != w || meta.h != h || meta.pitch < w * 4 ||
        payloadBytes != static_cast<std::uint64_t>(meta.pitch) * static_cast<std::uint64_t>(h))
        return std::nullopt;
    return meta;
}

}  // namespace

std::optional<RasterCache::Raster> RasterCache::Read(const std::filesystem::path& file,
                                                     const std::string& svg, int w, int h) {
    auto contents = CacheFile::Read(file, kMagic, kVersion, Key(svg, w, h), true);
    if (!contents) return std::nullopt;
    auto meta = Usable(contents->meta, contents->payloadBytes, w, h);
    if (!meta) return std::nullopt;
    // The surface is made over the pixels as read: no copy.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(contents->payload.get(), w, h, 32, meta->pitch, meta->format);
    if (!s) return std::nullopt;
    return Raster{s, std::move(contents->payload), meta->opaque != 0, meta->flat != 0, meta->flatColor};
}

std::optional<RasterCache::Kept> RasterCache::ReadTexture(SDL_Renderer* renderer,
                                                          const std::filesystem::path& file,
                                                          const std::string& svg, int w, int h) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) {
        // A graphics card's texture takes its pixels from memory: read them there first.
        auto raster = Read(file, svg, w, h);
        if (!raster) return std::nullopt;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, raster->surface);
        SDL_FreeSurface(raster->surface);
        if (!texture) return std::nullopt;
        return Kept{texture, raster->opaque, raster->flat, raster->flatColor};
    }
    // A software texture is memory of its own, written by locking it.
    Kept kept;
    std::optional<Meta> meta;
    bool locked = false;
    auto contents = CacheFile::ReadInto(
        file, kMagic, kVersion, Key(svg, w, h), [&](const std::string& bytes, std::uint64_t payloadBytes) {
            meta = Usable(bytes, payloadBytes, w, h);
            if (!meta) return static_cast<unsigned char*>(nullptr);
            kept.texture = SDL_CreateTexture(renderer, meta->format, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* pixels = nullptr;
            int pitch = 0;
            if (!kept.texture || SDL_LockTexture(kept.texture, nullptr, &pixels, &pitch) != 0 ||
                pitch != meta->pitch)
                return static_cast<unsigned char*>(nullptr);
            locked = true;
            return static_cast<unsigned char*>(pixels);
        });
    if (locked) SDL_UnlockTexture(kept.texture);
    if (!contents || !locked) {
        if (kept.texture) SDL_DestroyTexture(kept.texture);
        return std::nullopt;
    }
    kept.opaque = meta->opaque != 0;
    kept.flat = meta->flat != 0;
    kept.flatColor = meta->flatColor;
    return kept;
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
