// Lays the level buttons of one map page out in a grid: `columns` to a row,
// rows from the top, each cell `cell` units with `gap` between cells, the
// whole grid centred in the page. Buttons are placed by their order under
// the page, so a page that receives them one by one is always in order.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace App::Component::Layout {

class PageGrid : public engine::Component {
  public:
    // Settings.
    int columns = 3;
    int rows = 3;
    engine::Vec2 cell{200, 200};
    engine::Vec2 gap{0, 0};

    // Places the children now (also done late in every frame).
    void Apply();

  protected:
    void LateUpdate() override { Apply(); }
};

}  // namespace App::Component::Layout
