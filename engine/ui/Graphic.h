// The base of everything a canvas draws (images, texts): a colour with alpha,
// whether it catches the pointer, and the drawing call the canvas makes for
// it. The colour's alpha is the element's own; canvas groups above it multiply
// it when drawn. Widgets shade their graphic through `stateTint` (pressed,
// not interactable) without touching `color`, which belongs to the scene and
// to tweens.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Canvas;
class Renderer;

// What a graphic needs to draw itself.
struct UiDrawContext {
    Renderer* renderer = nullptr;
    const Canvas* canvas = nullptr;
    Rect local;                   // the element's rectangle in its own space
    Affine2 toScreen;             // own space to window pixels
    float alpha = 1;              // product of the canvas groups above
    float pixelsPerUnit = 1;      // the canvas scale, without the elements' own scales
    Color tint = Color::White();  // press or disabled shading of the widget

    // A rectangle of the element's space on screen: its centre, its size in
    // pixels and its rotation (degrees clockwise on screen), as the renderer takes them.
    Rect ScreenRect(const Rect& localRect) const;
    float ScreenAngle() const;
    Vec2 ToScreen(Vec2 local) const { return toScreen.Apply(local); }
};

class Graphic : public Component {
  public:
    Graphic() { AddKinds(UiKind::kGraphic); }
    Color color = Color::White();
    // Whether this graphic catches the pointer (and so blocks what lies below).
    bool raycastTarget = true;
    // Shading applied by a widget on top of `color`.
    Color stateTint = Color::White();

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The colour it is drawn with, before canvas groups.
    Color DrawColor() const { return color * stateTint; }

    virtual void Draw(const UiDrawContext&) {}
    // Whether a point of the element's own space catches the pointer; the
    // rectangle by default.
    virtual bool CatchesPointer(const Rect& local, Vec2 point) const { return local.Contains(point); }
};

}  // namespace engine
