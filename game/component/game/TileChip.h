// Draws a pattern value on an ordinary tile by switching its chip objects:
// chip i stands for character i of the pattern and shows where that character
// is "0"; where it is "1" the chip is off and the faint dot drawn on the tile
// face shows through, so the shape of a pattern reads at a glance. `size` is
// the pattern's ones count.
//
// The component sits on the tile face's own object; the chips are objects of
// the tile's template, in pattern order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Game {

class TileChip : public engine::Component {
  public:
    // Setting: one chip object per pattern position (9, 16 or 25).
    std::vector<engine::Ref<engine::SceneObject>> chipList;
    // The ones count of the pattern shown.
    int size = 0;

    void SetData(const std::string& value);
    // Moves the face and every chip to the render layer `layer` ("Tiles",
    // or "Top" above the tutorial's dimming); nothing when already there.
    void SetSortingLayer(const std::string& layer);
};

}  // namespace App::Component::Game
