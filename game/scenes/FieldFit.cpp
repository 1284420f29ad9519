// Sizing the field to the board.
#include "game/scenes/FieldFit.h"

#include <algorithm>

#include "engine/ui/UiLayout.h"
#include "game/managers/GameManager.h"

namespace App::Scenes {

// Fits the field to the board on each level event: the largest square cell the room allows, rim
// included, sets the object's size, centred on its parent.
void FieldFit::OnEnable() {
    Listen(Managers::GameManager::OnSetLevel, &FieldFit::SetLevel);
}

void FieldFit::SetLevel(const App::Entity::Level& level) {
    engine::SceneObject* area = room.Get();
    if (!area) return;
    const engine::Rect space = engine::UiLayout::LocalRect(area);
    // Counts below 3 are raised, so a 2 × 5 level is sized as 3 × 5.
    const float columns = static_cast<float>(std::max(level.columns, 3));
    const float rows = static_cast<float>(std::max(level.rows, 3));
    const float cell = std::min(space.w / (columns + 2 * kRim), space.h / (rows + 2 * kRim));
    // The negated test also catches NaN; the field then keeps its previous rectangle.
    if (!(cell > 0)) return;
    auto& rect = Object()->EnsureRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {columns * cell, rows * cell};
    Object()->SetLocalPosition({0, 0, 0});
}

}  // namespace App::Scenes
