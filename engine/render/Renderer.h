// The renderer: draws one frame in `Phase::Render` as clear (the deep
// background colour) → the registered draw passes in order → present.
//
// Everything here works in pixels of the output: origin at the top-left
// corner, y grows downwards, angles in degrees clockwise on screen. The world
// pass ("world", order 0) draws every SpriteRenderer through the main camera,
// but those of the top sorting layer, which the "world top" pass (order 150)
// draws; the user interface adds its passes around that one (orders 100 and
// 200, see engine/ui/UiSystem.h).
//
// Frames that repeat: the draws of a frame are compared with those of the
// frame before. Once a run of draws from the start of the frame has stayed
// the same for two frames (the backdrop, the board's frame, the tiles at
// rest, the still parts of the user interface), it is composed once into one
// opaque picture of the screen, and later frames that begin with the same
// draws show that picture with one plain copy and draw only what follows.
// A draw that changed (a clock's text, a tile growing amid a board at rest)
// is put after the still draws that come later but share none of its
// pixels, so that they stay in the picture; a picture that one of its draws
// left is made again at once of the draws that held since the last frame.
// The draws of a frame reach SDL at its end, from the last one that hides
// the whole screen (an opaque picture over all of it, such as the scene
// loader's raised curtain): what lies beneath is not drawn at all. The
// pixels are those the draws would make one by one.
//
// Sprites are SVG files under the assets folder, rasterised at exactly the
// size asked for and cached per (path, size); a PNG with the same name is used
// when there is no SVG. Large rasters are also kept in the data folder for the
// next run (engine/render/RasterCache.h), and made on a worker thread when
// the game asks for it (`SetOffThreadRasters`). Texts are rendered white with DejaVu Sans and cached;
// the caller tints them when drawing. Both caches are bounded: a texture
// pointer is good for the frame in which it was handed out (entries drawn in
// the current frame are never dropped before it has been presented).
//
// The code is in Renderer.cpp and the Renderer*.cpp files beside it, one for
// each part (Renderer.cpp lists them).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RasterWorker.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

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

// One draw as it reached SDL, kept when the renderer is asked to record a
// frame (the floor benchmark replays a frame's draws with bare SDL calls).
// A record without a texture and without vertices is a filled rectangle.
struct DrawRecord {
    SDL_Texture* texture = nullptr;
    unsigned long long textureId = 0;  // Texture::id
    bool opaque = false;               // Texture::opaque
    bool flat = false;                 // Texture::flat
    unsigned int flatColor = 0;        // Texture::flatColor
    SDL_Rect src{};                    // the part of the texture drawn
    SDL_FRect dst{};
    Color tint = Color::White();
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> vertices;  // geometry
    std::vector<int> indices;
    SDL_Rect clip{};  // the clip in force; empty (w = 0) when none
};

class Renderer : public Service {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void OnPhase(Phase phase) override;

    // ---- textures ----

    // The longest side of a texture the renderer makes, in pixels.
    static constexpr int kMaxTextureSide = 8192;

    // The sprite "assets/<path>.svg" (or .png) at widthPx × heightPx, e.g.
    // Sprite("Sprites/tile", 120, 120), stretched to that shape. A missing or
    // refused sprite (a path leaving the assets folder) yields a magenta
    // placeholder and is reported once on stderr.
    //
    // A frame makes a bounded amount of new pictures (see `LeftOut`): past
    // its budget, a sprite not rasterised yet answers null for the rest of
    // the frame and is drawn from a later one, so that no frame stalls on a
    // scene full of new sprites (the scene loader's curtain covers such
    // frames). Outside a frame the answer is never null, and reading the
    // screen draws a frame that left something out again in full first.
    //
    // `sizeChanging` is for a sprite whose size changes from frame to frame
    // (a scale animation), so that it is not rasterised anew every frame: a
    // cached raster of that sprite at least as large and of about the same
    // shape is handed out, else one is made at the next size of a coarse
    // ladder (sizes about 19% apart). Ask without it once the size holds
    // still to get the exact raster. So the texture's w and h may differ from
    // the size asked for (and are a PNG's own size); draw it into the
    // destination rectangle as usual.
    const Texture* Sprite(std::string_view path, int widthPx, int heightPx, bool sizeChanging = false);
    // A sprite asked for every frame: the handle (see SpriteHandle) gives
    // the last answer again without building the cache key while it is good.
    const Texture* Sprite(SpriteHandle& handle, std::string_view path, int widthPx, int heightPx,
                          bool sizeChanging = false);
    // The sprite's own size (the SVG's width/height, a PNG's pixels), or
    // nullopt when it is missing.
    std::optional<Vec2> SpriteNaturalSize(std::string_view path);
    // Whether the sprite exists (and its path is acceptable).
    bool HasSprite(std::string_view path);

    // UTF-8 text in white, wrapped at wrapWidthPx when > 0 (newlines always
    // break). Null for an empty text, when no font could be opened, or while
    // the frame's budget is spent (`Deferring`).
    const Texture* Text(const TextStyle& style, const std::string& utf8, int wrapWidthPx = 0);
    // A text asked for every frame: while `version` (which the caller
    // changes with the text) and the style stay the same, the handle gives
    // the last answer again without building the cache key.
    const Texture* Text(TextHandle& handle, unsigned long long version, const TextStyle& style,
                        const std::string& utf8, int wrapWidthPx = 0);
    // The size in pixels Text() would give, asked of the font without
    // rasterising when the text stays on one line; nullopt without a font
    // or while the frame's budget is spent (`Deferring`).
    std::optional<Vec2> TextSize(const TextStyle& style, const std::string& utf8, int wrapWidthPx = 0);
    // Height in pixels of one line of text in this style.
    int LineHeight(const TextStyle& style);

    // The frame's budget for new pictures: rasterising SVG, rendering and
    // measuring text (opening the font at a new size counts too), in
    // units of about one pixel of SVG. The first piece of work of a frame
    // always goes through; once the budget is spent, what is not made yet
    // answers null (or nullopt) for the rest of the frame and the frame
    // counts as having left it out. A drawer that gets such an answer
    // draws nothing of what it needed it for this frame.
    static constexpr long kFrameBudget = 150000;
    // Whether the budget of the frame being drawn is spent.
    bool Deferring() const { return _inFrame && _budget && _madeCost >= kFrameBudget; }
    // Whether the last frame drawn left out something for want of budget
    // (it is drawn in a later frame; a screen full of new things settles
    // over a few frames), or drew a stand-in for a raster still being made.
    bool LeftOut() const { return _leftOut || _stoodIn; }

    // Large rasters (kOffThreadArea pixels and more) made on a worker thread
    // (a full-screen background takes tens of milliseconds to rasterise):
    // until one is done, frames draw in its place the raster of the same
    // sprite made last at another size (the window's size before a resize),
    // stretched, or nothing when there is none (the very first run), as for
    // a sprite past the frame's budget. The frame counts as leaving something
    // out meanwhile, so reading the screen waits for the real raster, and so
    // does every raster asked for outside a frame. Off by default (tests draw
    // on the virtual clock, which a worker does not keep); the game turns it
    // on. Builds without threads (the browser's) ignore it.
    //
    // A picture of kPreviewArea pixels or more that this run has at no size
    // yet (the background of a first run) is first made at a quarter of its
    // width and height, which takes a fraction of the time, and that preview
    // is drawn stretched until the real raster is done; a frame drawn with
    // stand-ins only counts as whole enough to be presented (see
    // `RenderFrame`). Before the first frame is presented, a raster below
    // kPreviewArea is made on the frame when the worker is busy, so that the
    // first picture does not wait for it behind the background.
    static constexpr long kOffThreadArea = 1L << 16;
    static constexpr long kPreviewArea = 1L << 18;
    void SetOffThreadRasters(bool on);
    // Waits until every raster being made on the worker is done.
    void FinishRasters();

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
    // name that exists replaces that pass. A pass added while a frame is drawn
    // runs from the next frame; one removed does not run again, not even later
    // in the same frame. A pass that throws is reported once and the passes
    // after it still draw; clips a pass leaves pushed are popped after it.
    void AddPass(int order, std::string name, std::function<void(Renderer&)> draw);
    void RemovePass(const std::string& name);
    bool HasPass(const std::string& name) const;

    // Draws a frame now (clear, passes) and presents it. The engine calls this
    // in Phase::Render. The first frame presented is whole: frames that leave
    // something out (`LeftOut`) before one that does not are drawn but not
    // presented, so a first run shows nothing rather than a screen without
    // its background, which is still being rasterised. A frame whose only
    // gaps are stand-ins (a preview of a large raster, a raster of another
    // size stretched) counts as whole here: every picture is in.
    void RenderFrame();
    // How many frames have been presented.
    unsigned long long FramesPresented() const { return _presented; }
    // Writes a PNG of exactly what the screen shows: headless, the last frame
    // drawn (one is drawn first if there was none); with a window, the frame
    // is drawn again, read before it is presented. Folders are made as
    // needed. False, with a message on stderr, when the file cannot be written.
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

    SDL_Renderer* Sdl() const;
    // Frees every cached texture (they are made again when next asked for).
    // The platform calls this before it replaces the SDL renderer.
    void DropTextures();

    // Appends every draw of the frames that follow to `into` (null stops).
    void RecordDraws(std::vector<DrawRecord>* into) { _recorder = into; }
    bool Recording() const { return _recorder != nullptr; }

    // Cache sizes, for tests and the debug overlay.
    size_t SpriteCacheSize() const { return _sprites.Size(); }
    // How many draws at the start of the frame the composed picture stands for.
    size_t ComposedDraws() const { return _compositeOps.size(); }
    // How many draws of the last frame reached the screen one by one (not
    // those the composed picture or a draw hiding the whole screen stood for).
    size_t IssuedDraws() const { return _issued; }
    size_t TextCacheSize() const { return _texts.Size(); }
    // Stretched parts of textures kept for draws that repeat (see StretchedPiece).
    size_t StretchedPieceCount() const { return _pieces.Size(); }

  private:
    struct Pass {
        int order;
        unsigned long long serial;
        std::string name;
        std::function<void(Renderer&)> draw;
    };
    // A sprite file as found on disk, read once.
    struct SourceFile {
        bool exists = false;
        bool svg = false;
        std::string bytes;  // the SVG text
        std::filesystem::path file;
        std::optional<Vec2> naturalSize;
        // Sizes rasterised lately, most recent last.
        std::vector<std::pair<int, int>> sizes;
    };

    SourceFile& Source(std::string_view path);
    const Texture* Rasterise(SourceFile& src, std::string_view path, int widthPx, int heightPx);
    // The texture of a raster just made, or kept already (a placeholder,
    // reported, when it failed); notes the size among those made lately.
    const Texture* Made(SourceFile& src, std::string_view path, int widthPx, int heightPx,
                        RasterWorker::Result result);
    // What is drawn while the raster is made on the worker.
    const Texture* StandIn(SourceFile& src, std::string_view path, int widthPx, int heightPx);
    // Posts the quick small copy of a large raster (see kPreviewArea).
    void PostPreview(const SourceFile& src, std::string_view path, int widthPx, int heightPx);
    std::optional<std::filesystem::path> ResolveSprite(std::string_view path, std::string& why) const;
    SDL_Texture* Placeholder();
    const Texture* MakeTexture(TextureCache& cache, const std::string& key, SDL_Surface* surface);
    const Texture* MakeTexture(TextureCache& cache, const std::string& key,
                               const RasterCache::Raster& raster);
    // Stores a texture made here in `cache`, drawn blended and smoothed.
    const Texture* Keep(TextureCache& cache, const std::string& key, Texture texture);
    TTF_Font* Font(int sizePx, bool bold);
    void FindFonts();
    void DrawFrame();
    void ApplyClip();
    void ReportOnce(const std::string& key, const std::string& message);
    void Submit(DrawRecord record);
    void Issue(const DrawRecord& op);
    void SetSdlClip(const SDL_Rect& clip);
    void EndFrameDraws();
    void Compose(size_t count);
    void DropComposite();

    Platform& _platform;
    bool _inFrame = false;
    bool _ttfReady = false;
    std::vector<Pass> _passes;
    unsigned long long _passSerial = 0;
    bool _drewFrame = false;
    unsigned long long _frameNumber = 1;
    unsigned long long _presented = 0;

    std::unordered_map<std::string, SourceFile> _sources;
    std::unique_ptr<RasterWorker> _worker;  // while rasters are made off the frame
    TextureCache _sprites;
    TextureCache _texts;
    SDL_Texture* _placeholder = nullptr;

    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::optional<std::filesystem::path> _fontFiles[2];
    // The font files mapped into memory, shared by each font's sizes: the
    // font library reads its tables there instead of seeking and reading the
    // file a few bytes at a time (hundreds of system calls for each size).
    struct FontBytes {
        void* data = nullptr;
        size_t size = 0;
    };
    FontBytes _fontBytes[2];
    void UnmapFonts();
    bool _fontsSearched = false;

    std::vector<DrawRecord>* _recorder = nullptr;
    // Charges work to the frame's budget; false (and the frame leaves
    // something out) when the budget cannot take `cost` more. The first
    // work of a frame is always taken.
    bool Charge(long cost);
    long _madeCost = 0;
    bool _budget = true;    // off while a frame is drawn again in full
    bool _leftOut = false;  // the last frame drawn left something out
    bool _stoodIn = false;  // ... or drew a stand-in for a raster being made
    // Previews whose real raster came: dropped once the frame is presented.
    std::vector<std::string> _retired;
    unsigned long long _nextTextureId = 1;

    // The frame being drawn and the one before, as lists of draws; the
    // composed picture and the draws it holds.
    std::vector<DrawRecord> _frameOps, _lastOps;
    size_t _lastCommon = 0;
    size_t _lastPictured = 0;  // draws at the start of the last frame that the picture stands for
    // Frames in a row that the picture held with the same number of settled
    // draws after it (see EndFrameDraws).
    size_t _settledAfter = 0, _settledAfterFrames = 0;
    SDL_Texture* _composite = nullptr;
    std::vector<DrawRecord> _compositeOps;
    int _compositeW = 0, _compositeH = 0;
    Color _compositeClear;
    bool _cleared = false;  // the screen was cleared this frame
    // The last draw of the frame that hides the whole screen (SIZE_MAX: none).
    size_t _coverAt = SIZE_MAX;
    size_t _issued = 0;
    bool Covers(const DrawRecord& op) const;
    // A part of a texture stretched to the size it is drawn at in two frames
    // running, kept: later draws copy it without stretching (software
    // rendering only). Null when the draw is no such stretch.
    const Texture* StretchedPiece(const DrawRecord& op);
    TextureCache _pieces;
    std::set<std::string> _stretchedLast, _stretchedNow;  // stretches seen, not kept yet
    // Off screen, and in a window drawn by SDL's software renderer, the
    // surface keeps the last frame (`KeepsLastFrame`): when it showed the
    // picture too, only the cells that the draws after the picture touched (a
    // grid of kCell pixels) are copied back from it, not the whole screen.
    static constexpr int kCell = 16;
    bool _shown = false, _shownLast = false;
    bool KeepsLastFrame() const;
    // Presents the frame drawn: in a window drawn in software, only the
    // cells that changed since the frame shown before.
    void PresentFrame();
    bool _partial = false;      // this frame copied back only last frame's later draws
    bool _shownBefore = false;  // the frame before this one was presented
    std::vector<SDL_Rect> _rects;
    std::vector<unsigned char> _dirty, _dirtyLast;
    int _cellsX = 0, _cellsY = 0;
    void MarkDirty(const DrawRecord& op);
    // The pixels a draw can touch, in a box whose far edges are open, and
    // the cells (of kCell pixels) of such a box on the screen; false when
    // there are none. `tight` leaves out the margin where the draw is known
    // to touch no pixel outside its rectangle.
    struct DrawBox {
        float x0, y0, x1, y1;
    };
    bool Box(const DrawRecord& op, DrawBox& box, bool tight) const;
    bool CellSpan(const DrawBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const;
    // Past this many changed draws, a draw near them is taken to overlap them.
    static constexpr size_t kMaxRankBoxes = 512;
    // The ranks of a frame's draws: in the picture, settled, held since the
    // last frame, new (see HoistStillDraws).
    static constexpr unsigned char kRanks = 4;
    std::vector<DrawBox> _rankBoxes[kRanks - 1];
    // Puts the frame's still draws first where that gives the same pixels.
    void HoistStillDraws();
    // How many frames draws that cost `area` pixels to draw hold before they
    // are worth composing into the picture (2 to kMaxSettleFrames).
    static constexpr size_t kMaxSettleFrames = 120;
    // What drawing one draw costs besides its pixels, in pixels.
    static constexpr double kDrawCost = 2048;
    static size_t SettleFrames(double area, double composeCost);
    // Whether the settled draws that follow a picture that still holds have
    // stayed so long enough to join it.
    bool SettledAfterPicture(size_t held);
    // Hashes of this frame's draws and of the picture's, sorted.
    std::vector<unsigned long long> _hashes, _pictureHashes;
    // Each draw's hash and the frame since which it has been drawn, in the
    // order drawn: of the last frame, and of this one as it is worked out;
    // the last frame's sorted by hash when asked for (see Since).
    std::vector<std::pair<unsigned long long, unsigned long long>> _lastAges, _ages, _sortedAges;
    bool _lastAgesSorted = false;
    // Since when the frame's draw `i` has been drawn (this frame's number when new).
    unsigned long long Since(size_t i);
    std::vector<unsigned char> _rankOfCell, _rank;
    // This frame's draws: since when each has held, its box, whether it has one.
    std::vector<unsigned long long> _since;
    std::vector<DrawBox> _boxes;
    std::vector<unsigned char> _boxed;
    // The pixels of the draws that began holding in each frame, by frame.
    std::vector<std::pair<unsigned long long, double>> _groups;
    size_t _settled = 0;  // draws leading the frame that the picture holds or that have settled
    std::vector<DrawRecord> _reordered;
    void ShowComposite();
    void ClearScreen();
    SDL_Rect _sdlClip{};
    bool _sdlClipKnown = false;
    std::vector<SDL_Rect> _clips;
    bool _clipEmpty = false;
    std::vector<std::string> _layers;
    std::set<std::string> _reported;
};

}  // namespace engine
