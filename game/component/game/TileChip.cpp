// Pattern to chips, and the render layer of a tile's face.
#include "game/component/game/TileChip.h"

#include "engine/render/SpriteRenderer.h"

namespace App::Component::Game {

void TileChip::SetData(const std::string& value) {
    size = 0;
    for (size_t i = 0; i < chipList.size(); ++i) {
        // A position the value does not reach shows no chip and counts no one.
        const char c = i < value.size() ? value[i] : '\0';
        if (c == '1') ++size;
        if (auto* chip = chipList[i].Get()) chip->SetActive(c == '0');
    }
}

void TileChip::SetSortingLayer(const std::string& layer) {
    auto* face = Object()->GetComponent<engine::SpriteRenderer>();
    if (face && face->sortingLayer == layer) return;
    if (face) face->sortingLayer = layer;
    for (auto& chip : chipList)
        if (auto* c = chip.Get())
            if (auto* renderer = c->GetComponent<engine::SpriteRenderer>()) renderer->sortingLayer = layer;
}

}  // namespace App::Component::Game
