// Lays a canvas out again for a window wider than it is tall. The scene
// builders lay every screen out for a phone held upright, on the canvas's
// 1080 × 1920 reference; in a landscape window that column would stand small
// in the middle of the screen. There the canvas takes `landscapeReference`
// instead (by default 1920 × 1080, so the same window shows the interface
// larger), and every element given a landscape placement with `Place` takes
// it; when the window stands upright again, each goes back to the placement
// it was built with.
//
// It follows every change of the window's size. The scene makes it before
// what fits itself to the layout on a resize (the board's field, the camera),
// so that those see the new layout on the same resize.
//
// An element placed here is one that nothing else moves: a part that slides
// or pops in is moved by a placed parent.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Layout {

class LandscapeLayout : public engine::Component {
  public:
    // Where an element stands: its rectangle transform, its local position
    // and its scale.
    struct Placement {
        engine::RectTransform rect;
        engine::Vec2 position;
        float scale = 1;

        // Anchored at one point of the parent (0..1), the element's `pivot` at
        // `position` units from there, `size` units large before `scale`.
        static Placement At(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size,
                            float scale = 1);
        // Stretched over the parent, each edge its own number of units inside.
        static Placement Inset(float left, float bottom, float right, float top);
    };

    // Lays the canvas on `canvas` out for the window's shape from now on:
    // in a landscape window its reference size is `landscapeReference`.
    static LandscapeLayout* Add(engine::SceneObject* canvas, engine::Vec2 landscapeReference = {1920, 1080});

    // Whether a window of this size (pixels) is laid out for landscape.
    static bool IsLandscape(engine::Vec2 screen) { return screen.x > screen.y; }
    // The layout of the canvas's first object `LandscapeLayout` above `object`.
    static LandscapeLayout* Of(const engine::SceneObject* object);

    // Gives `element` its landscape placement; the placement it has now is
    // its upright one. It takes the placement that fits the window at once.
    void Place(engine::SceneObject* element, const Placement& landscape);
    void Place(engine::SceneObject* element, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
               engine::Vec2 size, float scale = 1);

    // Runs `follow` with whether the canvas is laid out for landscape, at
    // once and after every later layout (for what is laid out by a component,
    // not by a placement: a list that changes its number of columns).
    void Follow(std::function<void(bool landscape)> follow);

    // Whether the canvas is laid out for landscape now.
    bool Landscape() const { return _landscape; }
    // Lays the canvas out for the window's present size.
    void Apply();

  protected:
    void OnEnable() override;

  private:
    struct Entry {
        engine::Ref<engine::SceneObject> element;
        Placement upright, landscape;
    };
    static Placement Capture(engine::SceneObject* element);
    void Put(const Entry& entry, engine::SceneObject* element) const;
    void Resized(engine::Vec2 pixels);

    std::vector<Entry> _entries;
    std::vector<std::function<void(bool)>> _followers;
    engine::Vec2 _landscapeReference{1920, 1080};
    bool _landscape = false;
};

}  // namespace App::Component::Layout
