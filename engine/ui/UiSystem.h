// The user-interface service: keeps the enabled canvases, finds the element
// under the pointer, keeps layout groups up to date and draws every canvas in
// the renderer's "ui" pass (order 100, above the world). Canvases of sorting
// order 1000 and up (SpriteRenderer::kTopLayerCanvasOrder) are drawn in a
// second pass (order 200), over the world's top sorting layer.
//
// Hits follow drawing order: within a canvas the element drawn last wins, and
// a canvas of higher sorting order beats a lower one. Only graphics marked as
// raycast targets catch the pointer; a canvas group that does not block
// raycasts lets the pointer through everything under it, and a clipping mask
// hides from the pointer what it hides from the eye.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class HorizontalLayoutGroup;
class Renderer;
class SceneObject;

class UiSystem : public Service {
  public:
    ~UiSystem() override;

    // Window size in pixels: the override when set (tests without a window),
    // else the renderer's or the platform's, else the reference size.
    std::optional<Vec2> screenSizeOverride;
    Vec2 ScreenSize() const;

    // The window changed size (seen at the start of a frame, after the
    // layouts have followed): what lays itself out from the screen once
    // (a camera fitted to a board, things parked off screen) does it again.
    using ScreenResized = void(Vec2 pixels);
    static inline Event<ScreenResized> OnScreenResized;

    // Enabled canvases, back to front.
    std::vector<Canvas*> Canvases() const;

    // The topmost graphic at a window pixel that catches the pointer, or nullptr.
    Graphic* Raycast(Vec2 px) const;
    // Every graphic there that catches the pointer, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 px) const;

    // Re-runs every layout group now (they also run before input and drawing).
    void UpdateLayouts();

    // Draws every canvas through the renderer: all of them, or those under
    // or over the world's top sorting layer.
    enum class Layer { UnderWorldTop, OverWorldTop };
    void Draw(Renderer& renderer);
    void Draw(Renderer& renderer, Layer layer);
    // Whether a canvas lies over the world's top sorting layer.
    static bool OverWorldTop(const Canvas& canvas);

    void OnPhase(Phase phase) override;

  private:
    friend class Canvas;
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void EnsurePass();

    struct Entry {
        Canvas* canvas;
        unsigned long long serial;
    };
    std::vector<Entry> _canvases;
    unsigned long long _nextSerial = 0;
    bool _passAdded = false;
    std::optional<Vec2> _lastSize;
    // The layout groups found under _layoutCanvases at tree version _layoutsVersion.
    std::vector<HorizontalLayoutGroup*> _layouts;
    std::vector<Canvas*> _layoutCanvases;
    unsigned long long _layoutsVersion = 0;
    bool _layoutsFound = false;
};

}  // namespace engine
