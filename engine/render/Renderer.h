// The renderer: draws one frame in `Phase::Render` as clear (the deep
// background colour) → the registered draw passes in order → present.
//
// Everything here works in pixels of the output: origin at the top-left
// corner, y grows downwards, angles in degrees clockwise on screen. The world
// pass ("world", order 0) draws every SpriteRenderer through the main camera;
// the user interface adds its own pass (order 100).
//
// Sprites are SVG files under the assets folder, rasterised at exactly the
// size asked for and cached per (path, size); a PNG with the same name is used
// when there is no SVG. Texts are rendered white with DejaVu Sans and cached;
// the caller tints them when drawing. Both caches are bounded: a texture
// pointer is good for the frame in which it was handed out (entries drawn in
// the current frame are never dropped before it has been presented).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Platform;

enum class Align { Left, Center, Right };

struct TextStyle {
    int sizePx = 32;  // font size in output pixels
    bool bold = false;
    Color color = Color::White();  // used by DrawText; Text() itself renders white
    Align align = Align::Left;     // alignment of the lines of wrapped text
};

class Renderer : public Service {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void OnPhase(Phase phase) override;

    // ---- textures ----

    // The sprite "assets/<path>.svg" (or .png) at widthPx × heightPx, e.g.
    // Sprite("Sprites/tile", 120, 120). Never null: a missing or refused sprite
    // (a path leaving the assets folder) yields a magenta placeholder of that
    // size and is reported once on stderr.
    const Texture* Sprite(std::string_view path, int widthPx, int heightPx);
    // The sprite's own size (the SVG's width/height, a PNG's pixels), or
    // nullopt when it is missing.
    std::optional<Vec2> SpriteNaturalSize(std::string_view path);
    // Whether the sprite exists (and its path is acceptable).
    bool HasSprite(std::string_view path);

    // UTF-8 text in white, wrapped at wrapWidthPx when > 0 (newlines always
    // break). Null for an empty text or when no font could be opened.
    const Texture* Text(const TextStyle& style, const std::string& utf8, int wrapWidthPx = 0);
    // Height in pixels of one line of text in this style.
    int LineHeight(const TextStyle& style);

    // ---- drawing (inside a pass) ----

    // Draws `texture` stretched over dstPx, colour-multiplied by tint (alpha
    // included), rotated clockwise by angleDeg about the rectangle's centre.
    // srcFraction picks a part of the texture in fractions of its size (0..1,
    // top-left origin), for fills. Null textures draw nothing.
    void DrawTexture(const Texture* texture, Rect dstPx, Color tint, float angleDeg = 0,
                     std::optional<Rect> srcFraction = {});
    // Same with mirroring, for world sprites with a negative scale.
    void DrawTextureFlipped(const Texture* texture, Rect dstPx, Color tint, float angleDeg, bool flipX,
                            bool flipY);
    // Triangles in pixels; tex_coord in 0..1 of the texture; the vertex colours
    // multiply the texture. A null texture draws plain coloured triangles.
    void DrawGeometry(const Texture* texture, const std::vector<SDL_Vertex>& vertices,
                      const std::vector<int>& indices);
    void FillRect(Rect px, Color color);
    // Text laid out in `box`: wrapped at its width, lines aligned by
    // style.align, the block centred vertically, tinted by style.color × alpha.
    void DrawText(const TextStyle& style, const std::string& utf8, Rect box, float alpha = 1);

    // Clipping: the pushed rectangle is intersected with the current clip.
    void PushClip(Rect px);
    void PopClip();

    // ---- the output ----

    Vec2 ScreenSize() const;  // pixels
    float DpiScale() const;   // output pixels per window point (1 headless)
    Color clearColor = Color::Hex(0x141a33);

    // Passes run in ascending order (equal orders in the order added). Adding a
    // name that exists replaces that pass. Passes may add or remove passes;
    // the change takes effect in the next frame.
    void AddPass(int order, std::string name, std::function<void(Renderer&)> draw);
    void RemovePass(const std::string& name);
    bool HasPass(const std::string& name) const;

    // Draws a frame now (clear, passes) and presents it. The engine calls this
    // in Phase::Render.
    void RenderFrame();
    // Writes a PNG of exactly what the screen shows (the last frame drawn; a
    // frame is drawn first if there was none). False, with a message on
    // stderr, when the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    // The pixels of the last frame as an RGB24 surface owned by the caller.
    SDL_Surface* ReadPixels();

    // ---- world sorting layers ----

    // Back to front. The default list is
    // {"Background", "Default", "Tiles", "Effects", "Top"}.
    void SetSortingLayers(std::vector<std::string> layers);
    const std::vector<std::string>& SortingLayers() const { return _layers; }
    // Index of a layer in the list; an unknown name counts as "Default" (and
    // is reported once).
    int SortingLayerIndex(std::string_view name);

    SDL_Renderer* Sdl() const { return _sdl; }

    // Cache sizes, for tests and the debug overlay.
    size_t SpriteCacheSize() const { return _sprites.size(); }
    size_t TextCacheSize() const { return _texts.size(); }

  private:
    struct Pass {
        int order;
        unsigned long long serial;
        std::string name;
        std::function<void(Renderer&)> draw;
    };
    struct Entry {
        Texture texture;
        bool owned = true;  // false for the shared placeholder
        size_t bytes = 0;
        unsigned long long lastFrame = 0;
        std::list<std::string>::iterator lru;
    };
    struct SourceFile {
        bool exists = false;
        bool svg = false;
        std::string bytes;  // SVG text, read once
        std::filesystem::path file;
        std::optional<Vec2> naturalSize;
    };

    const SourceFile& Source(std::string_view path);
    std::optional<std::filesystem::path> ResolveSprite(std::string_view path, std::string& why) const;
    SDL_Texture* Placeholder();
    TTF_Font* Font(int sizePx, bool bold);
    Entry* Remember(std::unordered_map<std::string, Entry>& cache, std::list<std::string>& lru,
                    const std::string& key, Entry entry);
    void Touch(Entry& e, std::list<std::string>& lru);
    void Trim(std::unordered_map<std::string, Entry>& cache, std::list<std::string>& lru, size_t maxBytes,
              size_t maxEntries);
    void ReleaseEntry(Entry& e);
    void DrawFrame();
    void ApplyClip();
    void ReportOnce(const std::string& key, const std::string& message);

    Platform& _platform;
    SDL_Renderer* _sdl = nullptr;
    std::vector<Pass> _passes;
    unsigned long long _passSerial = 0;
    bool _drawing = false;
    bool _drewFrame = false;
    unsigned long long _frameNumber = 1;

    std::unordered_map<std::string, SourceFile> _sources;
    std::unordered_map<std::string, Entry> _sprites;
    std::list<std::string> _spriteLru;
    size_t _spriteBytes = 0;
    std::unordered_map<std::string, Entry> _texts;
    std::list<std::string> _textLru;
    size_t _textBytes = 0;
    SDL_Texture* _placeholder = nullptr;

    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::optional<std::filesystem::path> _fontFiles[2];
    bool _fontsSearched = false;

    std::vector<SDL_Rect> _clips;
    std::vector<std::string> _layers;
    std::set<std::string> _reported;
};

}  // namespace engine
