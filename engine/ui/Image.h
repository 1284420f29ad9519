// A sprite (or a plain colour when it has none) stretched over its element's
// rectangle and tinted by `color`.
//
// Filled images show a part of the sprite: `Horizontal` a strip from the left
// or right edge, `Radial360` a pie swept from the bottom, right, top or left,
// clockwise or not; the fill amount is kept within [0, 1]. `preserveAspect`
// fits the sprite inside the rectangle without stretching, centred. A sliced
// image (a `sliceBorder` above 0) keeps its corners at their size and
// stretches its edges and middle: the sprite is taken as designed at
// `sliceSpriteSize` canvas units (its own size when 0) with borders of
// `sliceBorder.x` units left and right and `sliceBorder.y` top and bottom
// (0: that direction is simply stretched), so rounded panels and pill
// buttons of any size keep one corner radius.
#pragma once

#include <string>

#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };
// Horizontal fills use Left and Right; radial fills start at any of the four.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  public:
    // Sprite path as the renderer takes it ("Sprites/button"); empty draws a plain rectangle.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The sprite's width over height, for preserveAspect; 0 asks the renderer.
    float spriteAspect = 0;
    Vec2 sliceBorder{0, 0};
    Vec2 sliceSpriteSize{0, 0};

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

    // The part of the element's rectangle the sprite covers (preserveAspect).
    Rect DrawnRect(const Rect& local) const;

    void Draw(const UiDrawContext& ctx) override;

  private:
    void DrawSliced(const UiDrawContext& ctx, const Rect& local, Color tint);
    void DrawRadial(const UiDrawContext& ctx, const Rect& local, Color tint);
    float _fillAmount = 1;
    SpriteHandle _handle;
};

}  // namespace engine
