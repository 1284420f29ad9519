// The grid of a map page.
#include "game/component/layout/PageGrid.h"

namespace App::Component::Layout {

void PageGrid::Apply() {
    // There is one gap fewer than there are cells: 3 cells of 200 with gaps of 20 make 640.
    const float width = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * gap.x;
    const float height = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap.y;
    int i = 0;
    for (engine::SceneObject* child : Object()->Children()) {
        // A child about to be destroyed takes no slot, so those after it move up at once.
        if (child->DestroyPending()) continue;
        // `columns` must not be 0. With 3 columns, child 4 gets column 1, row 1.
        const int column = i % columns, row = i / columns;
        ++i;
        auto& rect = child->EnsureRect();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.pivot = {0.5f, 0.5f};
        // For a width of 640, cells of 200 and gaps of 20, the column centres are -220, 0 and 220.
        // Rows count downwards, so y falls as `row` grows.
        const float x = -width * 0.5f + cell.x * 0.5f + static_cast<float>(column) * (cell.x + gap.x);
        const float y = height * 0.5f - cell.y * 0.5f - static_cast<float>(row) * (cell.y + gap.y);
        const engine::Vec3 p = child->LocalPosition();
        child->SetLocalPosition({x, y, p.z});
    }
}

}  // namespace App::Component::Layout
