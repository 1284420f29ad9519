// Sizing the field to the board.
#include "game/component/layout/FieldFit.h"

#include <algorithm>

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/managers/GameManager.h"

namespace App::Component::Layout {

// The same `Fit` serves both events: a new level changes the cell counts, a resize changes the
// room.
void FieldFit::OnEnable() {
    Listen(Managers::GameManager::OnSetLevel, &FieldFit::SetLevel);
    Listen(engine::UiSystem::OnScreenResized, &FieldFit::Resized);
}

void FieldFit::SetLevel(const App::Entity::Level& level) {
    // Each side counts as at least 3 cells, so a level of 2 columns and 5 rows is fitted as 3 × 5.
    _cells = {static_cast<float>(std::max(level.columns, 3)), static_cast<float>(std::max(level.rows, 3))};
    Fit();
}

void FieldFit::Resized(engine::Vec2) {
    // No level has been set while `_cells.x` is 0; after `SetLevel` it is at least 3.
    if (_cells.x > 0) Fit();
}

void FieldFit::Fit() {
    engine::SceneObject* area = room.Get();
    if (!area) return;
    const engine::Rect space = engine::UiLayout::LocalRect(area);
    const float columns = _cells.x;
    const float rows = _cells.y;
    // The tighter direction decides. For 3 × 5 cells in a room of 1050 × 1100: 1050 / 3.5 = 300,
    // 1100 / 5.5 = 200, so a cell is 200, the field 600 × 1000, and 700 × 1100 with its rim.
    const float cell = std::min(space.w / (columns + 2 * kRim), space.h / (rows + 2 * kRim));
    // Written as a negation so that NaN is turned away along with zero and negative sizes; the
    // field then keeps its former size.
    if (!(cell > 0)) return;
    auto& rect = Object()->EnsureRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {columns * cell, rows * cell};
    Object()->SetLocalPosition({0, 0, 0});
}

}  // namespace App::Component::Layout
