// Where a text box may stand on the screen: clear of what it explains and of
// anything else the player needs to see at that moment. Rectangles are in
// window pixels; the search tries a grid of places over the screen, refuses
// every place that comes within a margin of a rectangle to keep clear, and
// takes the one that comes over least of the rectangles to avoid (margin
// included, each by its weight), the nearest to the screen's middle among
// equals. Any one frame of coordinates will do, as long as all agree.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace App::Component::Game {

class ClearSpot {
  public:
    static bool Overlap(const engine::Rect& a, const engine::Rect& b);
    // The area two rectangles share.
    static float Shared(const engine::Rect& a, const engine::Rect& b);
    // `r` grown by `by` on every side.
    static engine::Rect Grown(const engine::Rect& r, float by);

    // A rectangle to avoid, and how much covering it costs by unit of area.
    struct Area {
        engine::Rect rect;
        float weight = 1;
    };
    // The box of `size` inside `screen`, `margin` from its edges and from
    // every rectangle of `keepClear`; none when no place is clear. Across the
    // screen it keeps to the line x = `middle` where it can (the screen's
    // middle when not given; the middle of a column of panels beside the
    // board in a landscape window).
    static std::optional<engine::Rect> Find(engine::Vec2 size, const engine::Rect& screen, float margin,
                                            const std::vector<engine::Rect>& keepClear,
                                            const std::vector<Area>& avoid,
                                            std::optional<float> middle = std::nullopt);

    // The window rectangle of an interface element, when it is on screen
    // (active, on a canvas); otherwise none.
    static std::optional<engine::Rect> OnScreen(const engine::SceneObject* element);
    // Moves a box anchored at its canvas's middle so that its centre stands
    // at the window point `centre`.
    static void CentreAt(engine::SceneObject* box, engine::Vec2 centre);
};

}  // namespace App::Component::Game
