// A sprite in the world: draws `sprite` (a path under assets without the
// extension, e.g. "Sprites/tile") as a rectangle of `size` world units centred
// on its object, turned and scaled by the object's world transform (a
// negative scale mirrors), tinted by `color`. The world pass draws all live,
// visible sprite renderers back to front: by sorting layer, then
// `orderInLayer`, then creation.
//
// The top sorting layer, "Top", lies over the user interface: it is drawn
// after every canvas whose sorting order is below `kTopLayerCanvasOrder`
// (and under the rest, such as a scene curtain), and its tappable objects
// are hit before those canvases too. It is where a world object goes to be
// seen, and tapped, above a pop-up's dimming (a tutorial's highlighted tile).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Camera;
class Renderer;

class SpriteRenderer : public Component {
  public:
    SpriteRenderer();
    explicit SpriteRenderer(std::string spritePath, Vec2 sizeWorld = {1, 1});

    static constexpr const char* kTopLayer = "Top";
    static constexpr int kTopLayerCanvasOrder = 1000;

    std::string sprite;
    Vec2 size{1, 1};
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    bool visible = true;

    // Creation order, the last sorting key.
    unsigned long long Serial() const { return _serial; }
    // Whether `a` is drawn before (below) `b`.
    static bool DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b);
    // The live sprite renderers (enabled, on active objects) of the current
    // engine, in no order.
    static const std::vector<SpriteRenderer*>& All();

    // Where the sprite lands on screen through `camera`: the centre in
    // pixels, the size in pixels (signed: negative when mirrored) and the
    // clockwise screen angle.
    struct Placement {
        Vec2 centre;
        Vec2 sizePx;
        float angleDeg;
    };
    Placement PlaceOnScreen(const Camera& camera) const;

    bool OnTopLayer() const { return sortingLayer == kTopLayer; }

    // The world passes: every live sprite renderer through the main camera,
    // those under the user interface or those of the top layer.
    enum class Part { UnderUi, TopLayer };
    static void DrawWorld(Renderer& renderer, Part part = Part::UnderUi);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderRegistry;

    unsigned long long _serial;
    // The raster size asked for in the last frame drawn: a size that differs
    // from it is on the move (see Renderer::Sprite).
    int _lastW = 0, _lastH = 0;
    SpriteHandle _handle;
    size_t _liveIndex = 0;  // place in the list of live sprite renderers
};

}  // namespace engine
